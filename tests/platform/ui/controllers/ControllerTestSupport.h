//===- tests/platform/ui/controllers/ControllerTestSupport.h - Diary controllers ===//
#pragma once

#include "platform/dispatch/ManualClock.h"
#include "platform/ui/app/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "tests/support/PhoneScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace uitest {

using Diary = std::shared_ptr<std::vector<std::string>>;

// Writes "<name>.<callback>" for every life-cycle callback.
class DiaryController : public ui::ViewController {
public:
    // The name prefixes each entry; the diary may be shared by several controllers.
    DiaryController(std::string name, Diary diary)
        : m_name(std::move(name)), m_diary(std::move(diary)) {}
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }
    const std::string& name() const { return m_name; }

private:
    // Entries read "<name>.<callback>", such as "A.willAppear".
    void note(const char* what) { m_diary->push_back(m_name + "." + what); }
    std::string m_name;
    Diary m_diary;
};

// A key window on the phone's screen with a manual clock.
struct ControllerFixture : testsupport::PhoneWindowFixture {
    // Shared with every controller made by make, so entries from all of them land in one list in
    // call order.
    Diary diary = std::make_shared<std::vector<std::string>>();

    std::shared_ptr<DiaryController> make(const std::string& name) {
        return std::make_shared<DiaryController>(name, diary);
    }
    // The diary since the last call.
    std::vector<std::string> take() {
        // Clearing after the move leaves the shared vector empty, and controllers keep writing
        // into it.
        auto entries = std::move(*diary);
        diary->clear();
        return entries;
    }
};

} // namespace uitest
