//===- platform/filters/RowProducer.h - Pixels worked out as they are read -===//
//
// A neighbourhood operation does not write its whole output when it runs: it
// hands on a frame whose rows a `RowProducer` works out when someone renders
// the frame. The per-pixel stages appended after it then run on each row right
// after it is made, while it is still in the first-level cache, and the result
// goes straight to where the frame is rendered. A 12 MP sketch followed by a
// blend so never writes 48 MB of grey and reads it back.
//
// A producer captures everything it reads (its input frame, its parameters)
// when it is made, so rendering it later gives what rendering it then would
// have given. It is shared by every copy of the frame and used from several
// threads at once, each on its own rows.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/dispatch/FunctionRef.h"
#include "platform/filters/RowWarming.h"

#include <cstdint>

namespace filters {

class RowProducer {
public:
    RowProducer(int width, int height) : m_width(width), m_height(height) {}
    virtual ~RowProducer() = default;
    RowProducer(const RowProducer&) = delete;
    RowProducer& operator=(const RowProducer&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Works out rows [first, end) in order: for each row y it asks `place(y)`
    // where to write the row's width() stored pixels (B, G, R, A bytes,
    // premultiplied), writes them there and calls `done(y)`. Bands of rows may
    // be produced on several threads at once.
    virtual void produceRows(int first, int end, dispatch::FunctionRef<std::uint8_t*(int)> place,
                             dispatch::FunctionRef<void(int)> done) const = 0;

    // As produceRows, but a row that comes out opaque and grey may instead be
    // handed to `grey(y, levels)` as one byte a pixel, its grey level, which
    // saves the consumer unpacking three equal channels. `consumerRows(y)`
    // names the rows of stored pixels the consumer of row y reads and writes
    // besides it, which the producer may warm (RowWarming.h) while it works on
    // the rows before. The default makes every row in full.
    virtual void
    produceRowsOrGreyLevels(int first, int end, dispatch::FunctionRef<std::uint8_t*(int)> place,
                            dispatch::FunctionRef<void(int)> done,
                            dispatch::FunctionRef<void(int, const std::uint8_t*)> grey,
                            dispatch::FunctionRef<RowsToWarm(int)> consumerRows) const {
        static_cast<void>(grey);
        static_cast<void>(consumerRows);
        produceRows(first, end, place, done);
    }

    // The fewest rows a band worth producing on its own should have: each band
    // may repeat work at its edges.
    virtual int minimumBandRows() const = 0;

private:
    int m_width;
    int m_height;
};

} // namespace filters
