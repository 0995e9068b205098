//===- platform/components/picker/FileBrowserController.h - Picture files on disk =//
//
// One folder of the computer as a list: a row to the enclosing folder (unless
// at the root), then the folders, then the picture files (JPEG, PNG and WebP by
// their extension), each group in name order, hidden entries left out. A
// folder row opens that folder on a new screen; a picture row picks the file.
// A folder that cannot be read, or that holds nothing to show, says so.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/TableView.h"
#include "platform/ui/controllers/ViewController.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace components {

class ImagePickerController;

class FileBrowserController final : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    enum class EntryKind { enclosingFolder, folder, picture };
    struct Entry {
        EntryKind kind;
        std::filesystem::path path;
        std::string title;
    };

    FileBrowserController(std::weak_ptr<ImagePickerController> picker,
                          std::filesystem::path folder);

    const std::filesystem::path& folder() const { return m_folder; }
    const std::vector<Entry>& entries() const { return m_entries; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_table; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView&, ui::IndexPath indexPath) override;

private:
    void readFolder();

    std::weak_ptr<ImagePickerController> m_picker;
    std::filesystem::path m_folder;
    std::vector<Entry> m_entries;
    std::string m_problem;
    std::shared_ptr<ui::TableView> m_table;
    std::shared_ptr<ui::View> m_message;
};

// Whether the file's extension names a picture format the picker reads.
bool isPictureFileName(const std::filesystem::path& file);

} // namespace components
