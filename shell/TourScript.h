//===- shell/TourScript.h - A tour of the interface written as plain steps -===//
//
// A tour is a text file, one step a line. Blank lines, lines starting with "#"
// and a "#" followed by a space or the line's end, with what follows it, are
// comments. Words are separated by spaces; a word with spaces is written in
// double quotes. A target names a view on screen:
//
//     "Title"      a button with that title or a label with that text
//     #identifier  the view with that accessibility identifier
//     @outlet      the view a scene connected under that outlet name
//
// (#"with spaces" and @"with spaces" when the name has them.)
// The steps:
//
//     tap TARGET                      long-press TARGET [SECONDS]
//     tap-item TARGET N               (item N of a collection view, from 0)
//     drag TARGET to VALUE            (a slider, to that value)
//     pinch TARGET SCALE              swipe [TARGET] left|right|up|down
//                                     (no target: the pages or screen in front)
//     pick-file PATH                  (in the image picker on screen)
//     choose TITLE                    (an action of the alert or sheet on top)
//     back                            (what Escape does in the window)
//     wait SECONDS                    (on the tour's clock)
//     screenshot NAME                 (NAME.png in the output folder)
//     expect-screen IDENTIFIER        (a storyboard scene identifier on screen)
//     expect-text TEXT                (a label or button showing it)
//     expect-gone TARGET              (waits until it has left the screen)
//     expect-shown TARGET             (waits until it is on screen: an ad that
//                                      arrives after its latency and decoding)
//     expect-items TARGET N           (waits until a collection view holds N items
//                                      or more and shows their pictures: pictures
//                                      that arrive in real time; ShownPictures.h)
//
// Parsing stops at the first line that is not a step; the error says where
// ("tour.txt:12: unknown step \"tapp\"").
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <string>
#include <string_view>
#include <vector>

struct TourTarget {
    enum class Kind { title, accessibilityIdentifier, outlet };
    Kind kind = Kind::title;
    std::string name;

    // How the target was written, for messages: "Title" in quotes, #id, @outlet.
    std::string spelled() const;
};

struct TourStep {
    enum class Kind {
        tap,
        tapItem,
        longPress,
        drag,
        pinch,
        swipe,
        pickFile,
        choose,
        back,
        wait,
        screenshot,
        expectScreen,
        expectText,
        expectGone,
        expectShown,
        expectItems,
    };
    Kind kind = Kind::tap;
    int line = 0;
    std::string source; // the line as written, without its comment
    TourTarget target;  // tap, long-press, drag, pinch, swipe (empty: the screen)
    double number = 0;  // long-press seconds, drag value, pinch scale, wait seconds, item,
                        // item count
    std::string text;   // swipe direction, file, action title, screenshot name, expected text
};

struct Tour {
    std::string name; // the file's name, for messages
    std::vector<TourStep> steps;
};

namespace shell {

// The error (kind `invalidInput`) names the tour, the line and what is wrong.
foundation::Result<Tour> parseTour(std::string_view text, std::string name);

} // namespace shell
