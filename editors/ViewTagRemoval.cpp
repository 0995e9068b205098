#include "editors/ViewTagRemoval.h"

#include "platform/ui/views/View.h"

void editors::removeSubviews(ui::View& view, int tag) {
    // A copy: removing changes the list being walked.
    const auto subviews = view.subviews();
    for (const auto& subview : subviews) {
        if (subview->tag() == tag)
            subview->removeFromSuperview();
    }
}
