//===- app/MenuVC.h - The side menu -----------------------------------------===//
//
// The side-menu container's menu: the application's name at the top, then the
// rows that rate the application (row 2), share it (row 3), and open About
// (row 4) and the privacy policy (row 5), each in a new navigation controller
// presented over the full screen. After one of those rows the container hides
// the menu; any other row does nothing and the menu stays open. Each
// appearance paints the background the menu's grey, 7B7A7B.
//
// Sharing offers the name, the store address and an ExtensionBlockerItem,
// never AirDrop, add to reading list or the application's own extension; a
// store address that is not a URL shares nothing. Rating asks for the review
// prompt (on systems before 13 it opens the store address instead).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/collections/TableView.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Label;
}

class MenuVC : public ui::ViewController,
               public ui::TableViewDataSource,
               public ui::TableViewDelegate {
public:
    enum Row { rateRow = 2, shareRow = 3, aboutRow = 4, privacyRow = 5 };

    // Setting it shows the application's name in the label.
    void setAppNameLabel(const std::shared_ptr<ui::Label>& label);
    std::shared_ptr<ui::Label> AppNameLabel() const { return m_appNameLabel.lock(); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void tableViewDidSelectRowAt(int row);
    void shareApp(const std::shared_ptr<ui::View>& sourceView,
                  const std::shared_ptr<ui::ViewController>& presenter);
    static void rateApp();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath) override;
    void didSelectRow(ui::TableView&, ui::IndexPath indexPath) override;
    std::optional<double> heightForRow(ui::TableView&, ui::IndexPath indexPath) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return m_table; }

private:
    void presentInNavigation(const std::shared_ptr<ui::ViewController>& screen);

    std::weak_ptr<ui::Label> m_appNameLabel;
    std::shared_ptr<ui::TableView> m_table;
    std::vector<std::shared_ptr<ui::TableViewCell>> m_cells;
};
