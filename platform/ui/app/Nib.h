//===- platform/ui/app/Nib.h - Interface files: view trees built by name --===//
//
// A nib is a builder function registered under a name. Instantiating it builds
// its views afresh and answers the top-level ones; the builder connects the
// owner's outlets (a view controller, a cell, any `OutletOwner`) as it goes,
// by name through `connectOutlet` and, knowing the owner's class, by setting
// its typed fields. Outlet names stay readable afterwards, which is how the
// test driver finds a view by its outlet.
//
//     Nib::registerNib("FilterCell", [](const std::shared_ptr<OutletOwner>& owner) {
//         auto cell = std::make_shared<FilterCell>();
//         ... build the subviews, cell->connectOutlet("imageView", imageView) ...
//         return std::vector<ViewPtr>{cell};
//     });
//     auto views = Nib::named("FilterCell")->instantiate(nullptr);
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class View;

// Something whose outlets interface files connect. Outlets are held weakly: the view
// tree owns the views.
class OutletOwner {
public:
    virtual ~OutletOwner() = default;
    void connectOutlet(const std::string& name, const std::shared_ptr<View>& view);
    // The view connected under `name`, while it exists.
    std::shared_ptr<View> outlet(std::string_view name) const;
    // Every outlet name with its view, the gone ones left out.
    std::vector<std::pair<std::string, std::shared_ptr<View>>> outlets() const;

private:
    std::map<std::string, std::weak_ptr<View>, std::less<>> m_outlets;
};

class Nib {
public:
    // Builds the nib's views, connecting `owner`'s outlets when an owner is given, and
    // answers the top-level views in order.
    using Builder = std::function<std::vector<std::shared_ptr<View>>(
        const std::shared_ptr<OutletOwner>& owner)>;

    // Registers (or replaces) the nib called `name`.
    static void registerNib(std::string name, Builder builder);
    // Null when no nib has that name.
    static std::shared_ptr<Nib> named(std::string_view name);

    const std::string& name() const { return m_name; }
    std::vector<std::shared_ptr<View>> instantiate(const std::shared_ptr<OutletOwner>& owner) const;

    Nib(std::string name, Builder builder)
        : m_name(std::move(name)), m_builder(std::move(builder)) {}

private:
    std::string m_name;
    Builder m_builder;
};

} // namespace ui
