//===- platform/filters/StageSchedule.h - How a frame's stages are run -----===//
//
// How a `StageList` (StageList.h) is run over a picture, apart from what its
// stages compute. The schedule decides four things, none of which changes a
// pixel:
//  - bands: a picture is rendered in bands of rows spread over the worker
//    pool; a frame whose rows a `RowProducer` makes gets its stages on each
//    row right after the row is made, while it is in the first-level cache;
//  - spans: each row is worked through in spans small enough for a span's
//    float planes, and a second input's, to stay in the first-level cache;
//  - paths: while a span has been through no float stage, stages that have a
//    kernel for stored pixels run on the bytes as they are; the first stage
//    without one (or one that declines, as on translucent pixels) unpacks the
//    span to float planes, and the rest run there, each rounded to 8 bits;
//  - warming: a producer that hands on grey rows is told which rows of the
//    blend's second picture and of the destination each row's stages will
//    read and write, so it can fetch them while it makes the row before
//    (RowWarming.h).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Framebuffer.h"
#include "platform/filters/RowProducer.h"
#include "platform/filters/StageList.h"

#include <cstdint>

namespace filters {

class StageSchedule {
public:
    // The stages must outlive the schedule.
    StageSchedule(const StageList& stages, int frameWidth, int frameHeight);

    // `row.width` pixels of row y from column x, taken from `stored` (the
    // span's first stored pixel), with every stage applied, as float planes.
    void loadSpan(const std::uint8_t* stored, int y, int x, PixelRow& row) const;

    // The whole picture with every stage applied, into rows `stride` bytes
    // apart, in bands on the worker pool.
    void render(const Framebuffer& pixels, std::uint8_t* destination, int stride) const;
    void render(const RowProducer& producer, std::uint8_t* destination, int stride) const;

private:
    // Row y from its first stored pixel `stored` to `out`, span by span; `row`
    // is scratch of at least one span's width.
    void renderRow(const std::uint8_t* stored, int y, PixelRow& row, std::uint8_t* out) const;
    // A span from stage `first` on.
    void renderSpan(const std::uint8_t* stored, int y, int x, PixelRow& row, std::uint8_t* out,
                    int first = 0) const;
    // Row y of opaque grey pixels given as grey levels, through the first
    // stage's grey-level kernel and then the rest, span by span.
    void renderGreyRow(const std::uint8_t* levels, int y, PixelRow& row, std::uint8_t* out) const;
    // Runs the stages from `first` on that have a stored-pixel kernel on
    // `width` pixels at (x, y), pointing `pixels` at their result; answers the
    // first stage that did not run. The last stage writes to `destination`
    // when there is one (which must not overlap the stored pixels).
    int runStoredPixelStages(const std::uint8_t*& pixels, int y, int x, int width,
                             std::uint8_t* destination, int first = 0) const;
    // The float stages from stage `first` on, on a span already unpacked.
    void runFloatStages(int first, PixelRow& row) const;

    const StageList& m_stages;
    const int m_width;
    const int m_height;
};

} // namespace filters
