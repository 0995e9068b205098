/*
 * Shows one folder as a table for the image picker. viewDidLoad calls readFolder once. readFolder
 * builds m_entries in this order: an enclosing-folder row, the sorted folders, then the sorted
 * pictures, and stores any message text in m_problem. The table's data source and delegate methods
 * read m_entries by row index. Selecting a picture hands its path to the picker. Selecting any
 * other row pushes a new browser for that path onto the picker's navigation stack.
 */
#include "platform/components/picker/FileBrowserController.h"

#include "platform/components/picker/ImagePickerController.h"
#include "platform/components/picker/PickerStyle.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/Font.h"
#include "platform/ui/collections/TableViewCell.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/NavigationItem.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

#include <algorithm>
#include <cctype>

namespace components {

namespace {

constexpr const char* cellIdentifier = "FileBrowserCell";
constexpr double rowHeight = 56;

// Lowercases byte by byte with tolower. The cast through unsigned char keeps bytes above 127 out
// of tolower's negative range. It serves case-insensitive name order and extension checks.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Icon, name and, for folders, a chevron.
class EntryCell final : public ui::TableViewCell {
public:
    // Subviews join once the cell is held by a shared pointer.
    static std::shared_ptr<ui::TableViewCell> make() {
        auto cell = std::make_shared<EntryCell>();
        cell->build();
        return cell;
    }
    void build() {
        m_icon = std::make_shared<ui::ImageView>();
        m_icon->setContentMode(ui::ContentMode::center);
        contentView()->addSubview(m_icon);
        m_name = std::make_shared<ui::Label>();
        m_name->setFont(graphics::Font::system(15));
        m_name->setTextColor(pickerstyle::ink);
        contentView()->addSubview(m_name);
        m_chevron = std::make_shared<ui::Label>("\u203A");
        m_chevron->setFont(graphics::Font::system(22));
        m_chevron->setTextColor(pickerstyle::secondaryInk);
        contentView()->addSubview(m_chevron);
    }
    void show(const FileBrowserController::Entry& entry) {
        using Kind = FileBrowserController::EntryKind;
        // Pictures and folders use ink, and the enclosing-folder row uses the dimmer secondary
        // ink.
        m_icon->setImage(entry.kind == Kind::picture ? pickerstyle::pictureIcon(pickerstyle::ink)
                         : entry.kind == Kind::folder
                             ? pickerstyle::folderIcon(pickerstyle::ink)
                             : pickerstyle::enclosingFolderIcon(pickerstyle::secondaryInk));
        m_name->setText(entry.title);
        m_name->setTextColor(entry.kind == Kind::enclosingFolder ? pickerstyle::secondaryInk
                                                                 : pickerstyle::ink);
        // Only folder rows show the chevron, even though the enclosing row also opens a folder.
        m_chevron->setHidden(entry.kind != Kind::folder);
    }
    void layoutSubviews() override {
        TableViewCell::layoutSubviews();
        const auto b = contentView()->bounds();
        m_icon->setFrame(graphics::Rect::make(16, (b.height() - 24) / 2, 24, 24));
        // The name starts at 56, after the 24-wide icon at 16, and leaves 40 on the right for the
        // chevron.
        m_name->setFrame(graphics::Rect::make(56, 0, b.width() - 56 - 40, b.height()));
        m_chevron->setFrame(graphics::Rect::make(b.width() - 32, 0, 16, b.height()));
    }

private:
    std::shared_ptr<ui::ImageView> m_icon;
    std::shared_ptr<ui::Label> m_name;
    std::shared_ptr<ui::Label> m_chevron;
};

} // namespace

// Only the last extension counts, in any case. "IMG.JPG" matches, but "a.png.txt" and a name with
// no extension do not.
bool isPictureFileName(const std::filesystem::path& file) {
    const auto extension = lowered(file.extension().string());
    return extension == ".jpg" || extension == ".jpeg" || extension == ".png" ||
           extension == ".webp";
}

FileBrowserController::FileBrowserController(std::weak_ptr<ImagePickerController> picker,
                                             std::filesystem::path folder)
    : m_picker(std::move(picker)), m_folder(std::move(folder)) {
    // The file name is empty for "/" or for a path ending in a separator. The title then falls
    // back to the whole path.
    const auto name = m_folder.filename().string();
    setTitle(name.empty() ? m_folder.string() : name);
}

void FileBrowserController::readFolder() {
    // Both lists are cleared first, so another call rebuilds the listing rather than appending to
    // it.
    m_entries.clear();
    m_problem.clear();
    std::vector<Entry> folders, pictures;
    std::error_code error;
    // The error-code form reports a folder that cannot be opened as message text instead of
    // throwing.
    std::filesystem::directory_iterator it(m_folder, error), end;
    if (error) {
        m_problem = "This folder cannot be opened.";
    } else {
        // A read error partway through stops the loop. The entries gathered so far are still
        // listed, along with the message.
        for (; it != end; it.increment(error)) {
            if (error) {
                m_problem = "This folder cannot be read to the end.";
                break;
            }
            const auto& path = it->path();
            const auto name = path.filename().string();
            // Names starting with "." are hidden and left out.
            if (name.empty() || name.front() == '.')
                continue;
            // A separate error code means an entry whose type cannot be read is simply skipped,
            // because both checks then answer false.
            std::error_code kindError;
            if (it->is_directory(kindError))
                folders.push_back({EntryKind::folder, path, name});
            else if (it->is_regular_file(kindError) && isPictureFileName(path))
                pictures.push_back({EntryKind::picture, path, name});
        }
    }
    // Sorting ignores case. std::sort is not stable, so names equal after lowercasing, such as
    // "A.png" and "a.png", have no fixed order.
    const auto byName = [](const Entry& a, const Entry& b) {
        return lowered(a.title) < lowered(b.title);
    };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(pictures.begin(), pictures.end(), byName);
    // The root "/" is its own parent, and a bare relative name such as "Photos" has no parent, so
    // neither gets an enclosing row.
    if (m_folder.has_parent_path() && m_folder.parent_path() != m_folder)
        m_entries.push_back(
            {EntryKind::enclosingFolder, m_folder.parent_path(), "Enclosing Folder"});
    m_entries.insert(m_entries.end(), folders.begin(), folders.end());
    m_entries.insert(m_entries.end(), pictures.begin(), pictures.end());
    // The enclosing row does not count as content. A readable folder with nothing to list gets
    // this message, but an earlier error message is kept.
    if (m_problem.empty() && folders.empty() && pictures.empty())
        m_problem = "No pictures in this folder.";
}

void FileBrowserController::viewDidLoad() {
    view()->setBackgroundColor(graphics::Color::white());
    navigationItem()->setRightBarButtonItem(pickerstyle::pickerButton(
        "Cancel", "ImagePicker.Cancel", m_picker, &ImagePickerController::cancel));

    // The folder is read before the table gets its data source, so the first row count already
    // sees the entries.
    readFolder();
    m_table = std::make_shared<ui::TableView>(view()->bounds());
    m_table->setRowHeight(rowHeight);
    m_table->setAccessibilityIdentifier("FileBrowser.List");
    m_table->registerClass(&EntryCell::make, cellIdentifier);
    const auto self = foundation::strongSelf(this);
    m_table->setDataSource(self);
    m_table->setDelegate(self);
    view()->addSubview(m_table);

    if (!m_problem.empty()) {
        auto message = std::make_shared<ui::Label>(m_problem);
        message->setFont(graphics::Font::system(15));
        message->setTextColor(pickerstyle::secondaryInk);
        message->setTextAlignment(graphics::TextAlignment::center);
        message->setNumberOfLines(0);
        message->setAccessibilityIdentifier("FileBrowser.Message");
        m_message = message;
        view()->addSubview(m_message);
    }
}

void FileBrowserController::viewDidLayoutSubviews() {
    const auto b = view()->bounds();
    m_table->setFrame(b);
    if (m_message) {
        // The message sits below the listed rows. With only the enclosing row, for example, its
        // top is 56 + 32 = 88.
        const double top = rowHeight * static_cast<double>(m_entries.size()) + 32;
        m_message->setFrame(graphics::Rect::make(32, top, b.width() - 64, 48));
    }
}

int FileBrowserController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(m_entries.size());
}

std::shared_ptr<ui::TableViewCell> FileBrowserController::cellForRow(ui::TableView& table,
                                                                     ui::IndexPath indexPath) {
    auto cell = table.dequeueReusableCell<EntryCell>(cellIdentifier, indexPath);
    // at() throws if the table asks for a row beyond the entries.
    const auto& entry = m_entries.at(static_cast<std::size_t>(indexPath.row()));
    cell->show(entry);
    cell->setAccessibilityIdentifier("FileBrowser." + entry.title);
    return cell;
}

void FileBrowserController::didSelectRow(ui::TableView& table, ui::IndexPath indexPath) {
    // The row is deselected at once without animation, so it does not stay highlighted after the
    // tap.
    table.deselectRow(indexPath, false);
    const auto entry = m_entries.at(static_cast<std::size_t>(indexPath.row()));
    const auto picker = m_picker.lock();
    if (!picker)
        return;
    if (entry.kind == EntryKind::picture) {
        picker->pickFile(entry.path);
        return;
    }
    // Folder and enclosing-folder rows both push a new screen, so going up adds to the stack
    // rather than popping. The new browser shares the same weak picker.
    picker->pushViewController(std::make_shared<FileBrowserController>(m_picker, entry.path), true);
}

} // namespace components
