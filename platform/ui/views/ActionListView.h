//===- platform/ui/views/ActionListView.h - The look of alerts and sheets -===//
//
// The view behind alerts, action sheets and the share sheet: a dimmed
// backdrop and a rounded panel with an optional title and message above a
// column of buttons, one per entry. The panel is centred (alert) or stands at
// the bottom of the safe area (sheet). Each button is a system button titled
// with its entry's title (red for destructive entries, semibold for cancel
// ones) whose touch-up-inside runs the entry's callback; the buttons take the
// view's tint.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/views/View.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Button;
class Label;

class ActionListView : public View {
public:
    enum class Layout { centred, bottomSheet };
    enum class EntryStyle { normal, cancel, destructive };
    struct Entry {
        std::string title;
        EntryStyle style = EntryStyle::normal;
        bool enabled = true;
        std::function<void()> chosen;
    };

    static std::shared_ptr<ActionListView> make(Layout layout, std::optional<std::string> title,
                                                std::optional<std::string> message,
                                                std::vector<Entry> entries);
    explicit ActionListView(Layout layout) : m_layout(layout) {}

    // The buttons, in the order of the entries.
    const std::vector<std::shared_ptr<Button>>& buttons() const { return m_buttons; }
    const std::shared_ptr<View>& panel() const { return m_panel; }

    void layoutSubviews() override;

private:
    void build(std::optional<std::string> title, std::optional<std::string> message,
               std::vector<Entry> entries);

    Layout m_layout;
    std::shared_ptr<View> m_panel;
    std::shared_ptr<Label> m_title;
    std::shared_ptr<Label> m_message;
    std::vector<std::shared_ptr<Button>> m_buttons;
    std::vector<std::shared_ptr<View>> m_separators;
};

} // namespace ui
