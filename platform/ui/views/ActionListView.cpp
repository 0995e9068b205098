//===- platform/ui/views/ActionListView.cpp - The look of alerts and sheets -===//
#include "platform/ui/views/ActionListView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/views/Label.h"

#include <algorithm>

namespace ui {

namespace {

// This is the alert's width in points. The safe area less the side margins can make it narrower.
constexpr double alertWidth = 270;
constexpr double sheetMargin = 8;
constexpr double rowHeight = 50;
constexpr double textPadding = 16;

const graphics::Color destructiveRed{1, 0.23, 0.19, 1};

std::shared_ptr<Label> makeLabel(const std::string& text, graphics::Font font) {
    auto label = std::make_shared<Label>(text);
    label->setFont(std::move(font));
    label->setNumberOfLines(0);
    label->setTextAlignment(graphics::TextAlignment::center);
    return label;
}

} // namespace

// Construction and building are two steps; build runs once here, and the panel, labels and buttons
// exist only after it.
std::shared_ptr<ActionListView> ActionListView::make(Layout layout,
                                                     std::optional<std::string> title,
                                                     std::optional<std::string> message,
                                                     std::vector<Entry> entries) {
    auto view = std::make_shared<ActionListView>(layout);
    view->build(std::move(title), std::move(message), std::move(entries));
    return view;
}

void ActionListView::build(std::optional<std::string> title, std::optional<std::string> message,
                           std::vector<Entry> entries) {
    m_panel = std::make_shared<View>();
    // The whole view is the backdrop at 40% black. The panel clips to its rounded corners so the
    // rows inside get rounded corners too.
    setBackgroundColor(graphics::Color::grey(0, 0.4));
    m_panel->setBackgroundColor(graphics::Color::grey(0.97));
    m_panel->layer().setCornerRadius(14);
    m_panel->setClipsToBounds(true);
    addSubview(m_panel);
    const bool sheet = m_layout == Layout::bottomSheet;
    // An empty title or message is treated as absent: no label is made, and layout leaves out the
    // text padding.
    if (title && !title->empty()) {
        m_title = makeLabel(
            *title, graphics::Font::system(sheet ? 13 : 17, graphics::FontWeight::semibold));
        m_panel->addSubview(m_title);
    }
    if (message && !message->empty()) {
        m_message = makeLabel(*message, graphics::Font::system(13));
        m_panel->addSubview(m_message);
    }
    // Each entry adds one separator and one button, so both vectors stay the same length and
    // index-aligned, which layoutSubviews relies on.
    for (auto& entry : entries) {
        auto separator = std::make_shared<View>();
        separator->setBackgroundColor(graphics::Color::grey(0.8));
        m_panel->addSubview(separator);
        m_separators.push_back(separator);
        auto button = std::make_shared<Button>(ButtonType::system);
        button->setTitle(entry.title);
        button->setAccessibilityIdentifier(entry.title);
        button->setEnabled(entry.enabled);
        if (entry.style == EntryStyle::destructive)
            button->setTitleColor(destructiveRed);
        button->titleLabel()->setFont(graphics::Font::system(
            17, entry.style == EntryStyle::cancel ? graphics::FontWeight::semibold
                                                  : graphics::FontWeight::regular));
        // The callback is moved into the action; an entry without one gives a button whose
        // touch-up-inside calls nothing.
        button->addAction(touchUpInside,
                          [chosen = std::move(entry.chosen)](Control&, const Event*) {
                              if (chosen)
                                  chosen();
                          });
        m_panel->addSubview(button);
        m_buttons.push_back(std::move(button));
    }
}

void ActionListView::layoutSubviews() {
    View::layoutSubviews();
    const Rect area = bounds().inset(safeAreaInsets());
    // Centred panels are at most 270 points wide, and sheets fill the safe area less 8 points on
    // each side. For example, a safe width of 375 gives 270 centred or 359 as a sheet; a width of
    // 250 gives 234 either way.
    const double width = m_layout == Layout::centred
                             ? std::min(alertWidth, area.width() - 2 * sheetMargin)
                             : area.width() - 2 * sheetMargin;
    const double textWidth = std::max(0.0, width - 2 * textPadding);
    double y = 0;
    if (m_title || m_message)
        y += textPadding;
    // Each label is followed by a 4-point gap, and the last gap is taken back below so the text
    // has 16 points above and below. For example, a title 22 high and a message 18 high end at y
    // 64, and the rows start at 76.
    for (const auto& label : {m_title, m_message}) {
        if (!label)
            continue;
        const Size size = label->sizeThatFits({textWidth, 10000});
        label->setFrame(Rect::make(textPadding, y, textWidth, size.height));
        y += size.height + 4;
    }
    if (m_title || m_message)
        y += textPadding - 4;
    // Each row is a half-point separator above a 50-point button, so three entries add 151.5 to
    // the panel's height.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_separators[i]->setFrame(Rect::make(0, y, width, 0.5));
        m_buttons[i]->setFrame(Rect::make(0, y + 0.5, width, rowHeight));
        y += rowHeight + 0.5;
    }
    const double x = area.minX() + (area.width() - width) / 2;
    // The max() keeps a panel taller than the safe area pinned to its top, letting its bottom run
    // past instead.
    const double top = m_layout == Layout::centred ? area.minY() + (area.height() - y) / 2
                                                   : area.maxY() - sheetMargin - y;
    m_panel->setFrame(Rect::make(x, std::max(area.minY(), top), width, y));
}

} // namespace ui
