/*
 * Proves that a read OnnxModel holds together and fits the runtime, working out every value's
 * shape without running anything. Checker::run first reads the default operator set, registers
 * each initializer as a constant Value and registers the one fed input. It then hands each node,
 * in file order, to the rule for its opType from rules(). The node is wrapped in a Node that
 * resolves its input names to Values already made, and the rule returns the output's shape, plus
 * its weights for a Constant. All values share one map keyed by name, so a node can read only
 * names made earlier. The bytes of computed values and weights are summed against the memory limit
 * as nodes are added. finish() then checks the single output and the declared shapes and returns
 * the totals.
 */
#include "platform/ml/OnnxModelCheck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <set>

namespace ml {

namespace {

using foundation::Error;
using foundation::ErrorKind;
using foundation::Result;
using Shape = std::vector<std::int64_t>;

// The runtime indexes elements with int.
constexpr std::int64_t maximumElements = std::numeric_limits<std::int32_t>::max();
// Values of more dimensions than this are refused: weights in checkPayload, node outputs in step.
constexpr std::size_t maximumRank = 6;

Error corrupt(const std::string& message) {
    return Error(ErrorKind::corrupt, message);
}

// Joins dimensions with "x", so {1,3,256,256} gives "1x3x256x256" and an empty shape gives "a
// scalar"; used only in error text.
std::string describe(const Shape& shape) {
    std::string text;
    for (auto d : shape)
        text += (text.empty() ? "" : "x") + std::to_string(d);
    return text.empty() ? "a scalar" : text;
}

// Every type other than float32 and int32 counts as 8 bytes; checkPayload refuses other types
// first, so here that means int64.
std::size_t elementSize(int type) {
    return type == onnxType::float32 || type == onnxType::int32 ? 4 : 8;
}

// Elements of a shape whose dimensions are all in range, or none when too many.
std::optional<std::int64_t> elementCount(const Shape& shape) {
    // Starts at 1, so an empty shape counts one element and a zero dimension gives 0. A -1
    // symbolic dimension, a product that overflows int64, or one above maximumElements gives
    // nullopt. For example, {1,3,256,256} gives 196608.
    std::int64_t count = 1;
    for (auto d : shape) {
        if (d < 0 || __builtin_mul_overflow(count, d, &count) || count > maximumElements)
            return std::nullopt;
    }
    return count;
}

// Checks weights, either an initializer or a Constant's value. They must be of a type and rank the
// runtime takes and have a countable shape, and exactly one payload form must hold exactly that
// many elements. The argument what names the tensor in messages.
Result<void> checkPayload(const OnnxTensor& t, const std::string& what) {
    const std::string name = what + " \"" + t.name + "\"";
    if (t.dataType != onnxType::float32 && t.dataType != onnxType::int32 &&
        t.dataType != onnxType::int64)
        return Error(ErrorKind::unsupported, name + " are of data type " +
                                                 std::to_string(t.dataType) +
                                                 "; the runtime takes float, int32 and int64");
    if (t.dims.size() > maximumRank)
        return corrupt(name + " have " + std::to_string(t.dims.size()) + " dimensions");
    const auto count = elementCount(t.dims);
    if (!count)
        return corrupt(name + " have impossible dimensions " + describe(t.dims));
    const auto n = static_cast<std::size_t>(*count);
    // Counts the payload forms present. With no form and zero elements the count check below
    // passes; with no form and some elements it fails.
    const int sources = int(t.hasRawData) + int(!t.floatData.empty()) + int(!t.int32Data.empty()) +
                        int(!t.int64Data.empty()) + int(t.otherTypedEntries > 0);
    if (sources > 1)
        return corrupt(name + " are stored in two ways at once");
    std::size_t present = 0;
    if (t.hasRawData) {
        // Raw data is checked only by its size. Float weights of 64x3x3x3 need 1728 * 4 = 6912
        // bytes exactly. Raw int32 elements are four bytes each, so they cannot leave the int32
        // range, and the return skips that check.
        const auto expected = n * elementSize(t.dataType);
        if (t.rawData.size() != expected)
            return corrupt(name + " of shape " + describe(t.dims) + " need " +
                           std::to_string(expected) + " bytes and hold " +
                           std::to_string(t.rawData.size()));
        return {};
    }
    if (!t.floatData.empty() && t.dataType != onnxType::float32)
        return corrupt(name + " hold floats for another data type");
    if (!t.int32Data.empty() && t.dataType != onnxType::int32)
        return corrupt(name + " hold int32 values for another data type");
    if (!t.int64Data.empty() && t.dataType != onnxType::int64)
        return corrupt(name + " hold int64 values for another data type");
    if (t.otherTypedEntries > 0)
        return corrupt(name + " hold values of a type the runtime never reads");
    // At most one of the three lists can be nonempty here, so the sum is that list's length.
    present = t.floatData.size() + t.int32Data.size() + t.int64Data.size();
    if (present != n)
        return corrupt(name + " of shape " + describe(t.dims) + " need " + std::to_string(n) +
                       " values and hold " + std::to_string(present));
    // int32 values arrive as varints widened to int64, so a value beyond int32 can be written in
    // the file and is caught here.
    if (t.dataType == onnxType::int32)
        for (auto v : t.int32Data)
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                return corrupt(name + " hold a value outside int32");
    return {};
}

// Typed lists are returned as they are. Raw data is read as four- or eight-byte elements by
// elementSize, using memcpy so any alignment works, in the host's byte order. A trailing partial
// element is dropped, and checkPayload has already matched the raw size to the shape.
std::vector<std::int64_t> intValues(const OnnxTensor& t) {
    if (!t.hasRawData)
        return t.dataType == onnxType::int32 ? t.int32Data : t.int64Data;
    std::vector<std::int64_t> values;
    const std::size_t size = elementSize(t.dataType);
    for (std::size_t offset = 0; offset + size <= t.rawData.size(); offset += size) {
        if (size == 4) {
            std::int32_t v;
            std::memcpy(&v, t.rawData.data() + offset, 4);
            values.push_back(v);
        } else {
            std::int64_t v;
            std::memcpy(&v, t.rawData.data() + offset, 8);
            values.push_back(v);
        }
    }
    return values;
}

std::vector<float> floatValues(const OnnxTensor& t) {
    if (!t.hasRawData)
        return t.floatData;
    // Four bytes per float, any remainder dropped; memcpy is skipped for an empty vector, whose
    // data() may be null.
    std::vector<float> values(t.rawData.size() / 4);
    if (!values.empty())
        std::memcpy(values.data(), t.rawData.data(), values.size() * 4);
    return values;
}

// One named value in the graph: its inferred shape and, for initializers and Constant outputs, a
// pointer to the weights the rules may read.
struct Value {
    Shape shape;
    // The weights when the value is known before the graph runs.
    const OnnxTensor* constant = nullptr;
};

// One node's view for its rule: the OnnxNode plus its inputs resolved to Values, with null for a
// left-out optional input. It holds references, so the OnnxNode and the Values must outlive it;
// step builds one per rule call.
class Node {
public:
    Node(const OnnxNode& node, std::vector<const Value*> inputs)
        : m_node(node), m_inputs(std::move(inputs)) {}

    const OnnxNode& node() const { return m_node; }
    std::string where() const {
        // Prefix for messages, such as Conv "enc1": for a named node or Relu: for an unnamed one.
        return m_node.opType + (m_node.name.empty() ? "" : " \"" + m_node.name + "\"") + ": ";
    }
    Error fail(const std::string& message) const { return corrupt(where() + message); }

    // Any attribute not in names is refused as unsupported, so an empty list means the node may
    // carry no attributes at all.
    Result<void> allow(std::initializer_list<std::string_view> names) const {
        for (const auto& a : m_node.attributes)
            if (std::find(names.begin(), names.end(), a.name) == names.end())
                return Error(ErrorKind::unsupported,
                             where() + "the runtime cannot build the attribute \"" + a.name + "\"");
        return {};
    }

    // Inputs: at least `required`, at most `allowed`; only those past `required`
    // may be left out (empty names).
    Result<void> arity(std::size_t required, std::size_t allowed) const {
        // Conv calls arity(2, 3): X and W are required and a bias is optional. A node listing X
        // and "" fails with input 1 missing, since null entries are allowed only past required.
        if (m_inputs.size() < required || m_inputs.size() > allowed)
            return fail("takes " + std::to_string(required) + " to " + std::to_string(allowed) +
                        " inputs, not " + std::to_string(m_inputs.size()));
        for (std::size_t i = 0; i < required; ++i)
            if (!m_inputs[i])
                return fail("input " + std::to_string(i) + " is missing");
        return {};
    }

    // A position past the end gives null, the same as a left-out input, so rules can probe
    // optional positions.
    const Value* input(std::size_t i) const { return i < m_inputs.size() ? m_inputs[i] : nullptr; }
    // Dereferences without a check: callers may only ask for positions that arity has proved
    // present.
    const Shape& shape(std::size_t i) const { return m_inputs[i]->shape; }

    // Rules call this when they must read numbers such as pads, sizes or a bias to know a shape. A
    // value computed by other nodes is refused as unsupported, not corrupt.
    Result<const OnnxTensor*> constantInput(std::size_t i, const char* what) const {
        const Value* v = input(i);
        if (!v || !v->constant)
            return Error(ErrorKind::unsupported,
                         where() + "the " + what + " must be weights stored in the file");
        return v->constant;
    }

    // integer, real, text and integers all give the default when the attribute is absent, and a
    // corrupt error when it is present with the wrong kind.
    Result<std::int64_t> integer(std::string_view name, std::int64_t otherwise) const {
        const auto* a = m_node.attribute(name);
        if (!a)
            return otherwise;
        if (a->kind != OnnxAttribute::intValue)
            return fail("the attribute \"" + std::string(name) + "\" is not an integer");
        return a->i;
    }
    Result<float> real(std::string_view name, float otherwise) const {
        const auto* a = m_node.attribute(name);
        if (!a)
            return otherwise;
        // NaN and infinity are refused just like a wrong kind.
        if (a->kind != OnnxAttribute::floatValue || !std::isfinite(a->f))
            return fail("the attribute \"" + std::string(name) + "\" is not a finite number");
        return a->f;
    }
    Result<std::string> text(std::string_view name, std::string otherwise) const {
        const auto* a = m_node.attribute(name);
        if (!a)
            return otherwise;
        if (a->kind != OnnxAttribute::stringValue)
            return fail("the attribute \"" + std::string(name) + "\" is not a text");
        return a->s;
    }
    // Absent gives an empty optional rather than an empty list, so callers can tell a left-out
    // attribute from an empty one.
    Result<std::optional<Shape>> integers(std::string_view name) const {
        const auto* a = m_node.attribute(name);
        if (!a)
            return std::optional<Shape>();
        if (a->kind != OnnxAttribute::intList)
            return fail("the attribute \"" + std::string(name) + "\" is not a list of integers");
        return std::optional<Shape>(a->ints);
    }
    Result<void> oneOf(std::string_view name, const std::string& value,
                       std::initializer_list<std::string_view> allowed) const {
        if (std::find(allowed.begin(), allowed.end(), value) == allowed.end())
            return Error(ErrorKind::unsupported, where() + "the runtime cannot build " +
                                                     std::string(name) + " \"" + value + "\"");
        return {};
    }
    // Normalises an ONNX axis: for rank 4, -1 gives 3 and -4 gives 0, while 4 and -5 fail.
    Result<std::int64_t> axis(std::int64_t axis, std::size_t rank) const {
        const auto r = static_cast<std::int64_t>(rank);
        if (axis < -r || axis >= r)
            return fail("axis " + std::to_string(axis) + " is outside a value of rank " +
                        std::to_string(rank));
        return axis < 0 ? axis + r : axis;
    }

private:
    // Checker passes nodes of its own model, which outlives every Node it builds.
    const OnnxNode& m_node;
    std::vector<const Value*> m_inputs;
};

// What a node computes: its output's shape, and the weights when it is a Constant.
struct Output {
    Shape shape;
    // Points at a Constant's value in the model; step stores it in the Value so that later rules
    // can take it as weights.
    const OnnxTensor* constant = nullptr;
};

// Element-wise operators keep the input's shape. Only LeakyRelu may carry an attribute, and its
// alpha must be a finite float if present.
Result<Output> unary(const Node& n) {
    VELMORA_TRY(n.arity(1, 1));
    if (n.node().opType == "LeakyRelu") {
        VELMORA_TRY(n.allow({"alpha"}));
        VELMORA_TRY(n.real("alpha", 0.01f));
    } else {
        VELMORA_TRY(n.allow({}));
    }
    return Output{n.shape(0)};
}

// Numpy broadcasting of two values; a weight operand is one number, one per
// channel, or the full shape.
Result<Output> binary(const Node& n) {
    VELMORA_TRY(n.arity(2, 2));
    VELMORA_TRY(n.allow({}));
    const Shape& a = n.shape(0);
    const Shape& b = n.shape(1);
    const std::size_t rank = std::max(a.size(), b.size());
    Shape out(rank);
    for (std::size_t i = 0; i < rank; ++i) {
        // Shapes are right-aligned and missing leading dimensions read as 1. With a = 1x3x4x4 and
        // b = 3x1x1, rank is 4 and b reads as 1x3x1x1, so out is 1x3x4x4.
        const auto da = i + a.size() >= rank ? a[i + a.size() - rank] : 1;
        const auto db = i + b.size() >= rank ? b[i + b.size() - rank] : 1;
        if (da != db && da != 1 && db != 1)
            return n.fail("cannot combine values of shapes " + describe(a) + " and " + describe(b));
        out[i] = da == 1 ? db : da;
    }
    // Only weights facing a computed value are checked; two weight operands or two computed ones
    // skip this.
    for (std::size_t side = 0; side < 2; ++side) {
        const Value* v = n.input(side);
        const Value* other = n.input(1 - side);
        if (!v->constant || other->constant)
            continue;
        // v is weights here, and every weights shape passed elementCount in checkPayload, so the
        // count exists.
        const auto count = *elementCount(v->shape);
        // Per channel means one number per channel of a 4-D value on the other side, shaped as a
        // plain list or with trailing 1x1. For example, 3 or 3x1x1 against 1x3x256x256.
        const bool perChannel =
            other->shape.size() == 4 && count == other->shape[1] &&
            (v->shape.size() == 1 || (v->shape.size() >= 3 && v->shape[v->shape.size() - 1] == 1 &&
                                      v->shape[v->shape.size() - 2] == 1));
        // Weights must be one number, per channel, or exactly the output's shape; other broadcasts
        // of weights are refused.
        if (count != 1 && !perChannel && v->shape != out)
            return Error(ErrorKind::unsupported,
                         n.where() + "the runtime cannot combine weights of shape " +
                             describe(v->shape) + " with a value of shape " +
                             describe(other->shape));
    }
    // Two computed values must already share a rank, even where broadcasting alone would let them
    // combine.
    if (!n.input(0)->constant && !n.input(1)->constant && a.size() != b.size())
        return Error(ErrorKind::unsupported, n.where() + "the runtime cannot combine values of " +
                                                 describe(a) + " and " + describe(b));
    return Output{out};
}

struct Window {
    // Sizes for the two spatial axes; pads hold the two begin pads, then the two end pads.
    Shape kernel, strides, dilations, pads;
};

// Reads the window attributes against 4-D weights, whose last two dimensions are the kernel. Only
// explicit padding (auto_pad NOTSET) is taken, and kernel_shape must be given and match the
// weights.
Result<Window> window(const Node& n, const Shape& weights) {
    VELMORA_TRY(n.oneOf("auto_pad", VELMORA_TRY(n.text("auto_pad", "NOTSET")), {"NOTSET"}));
    Window w;
    const Shape kernel(weights.begin() + 2, weights.end());
    const auto declared = VELMORA_TRY(n.integers("kernel_shape"));
    if (!declared)
        return Error(ErrorKind::unsupported, n.where() + "the runtime needs kernel_shape");
    w.kernel = *declared;
    if (w.kernel != kernel)
        return n.fail("kernel_shape " + describe(w.kernel) + " differs from the weights' " +
                      describe(kernel));
    // Left out, they mean step 1, dilation 1 and no padding on both spatial axes.
    w.strides = VELMORA_TRY(n.integers("strides")).value_or(Shape{1, 1});
    w.dilations = VELMORA_TRY(n.integers("dilations")).value_or(Shape{1, 1});
    w.pads = VELMORA_TRY(n.integers("pads")).value_or(Shape{0, 0, 0, 0});
    if (w.strides.size() != 2 || w.dilations.size() != 2 || w.pads.size() != 4)
        return n.fail("strides, dilations and pads must have 2, 2 and 4 entries");
    for (std::size_t i = 0; i < 2; ++i) {
        // Strides and dilations must lie in 1 to 1024, and kernel sides must be at least 1.
        if (w.kernel[i] < 1 || w.strides[i] < 1 || w.dilations[i] < 1 || w.strides[i] > 1024 ||
            w.dilations[i] > 1024)
            return n.fail("kernel " + describe(w.kernel) + ", strides " + describe(w.strides) +
                          " and dilations " + describe(w.dilations) + " must be at least 1");
    }
    for (auto p : w.pads)
        if (p < 0 || p > 1 << 16)
            return n.fail("pads " + describe(w.pads) + " are out of range");
    return w;
}

// An optional third input. When present it must be float weights holding one value per output
// channel, such as shape {64} for 64 filters.
Result<const OnnxTensor*> bias(const Node& n, std::int64_t channels) {
    if (!n.input(2))
        return static_cast<const OnnxTensor*>(nullptr);
    const auto* b = VELMORA_TRY(n.constantInput(2, "bias"));
    if (b->dataType != onnxType::float32 || b->dims != Shape{channels})
        return n.fail("the bias of shape " + describe(b->dims) + " does not give " +
                      std::to_string(channels) + " channels");
    return b;
}

Result<Output> conv(const Node& n) {
    VELMORA_TRY(n.arity(2, 3));
    VELMORA_TRY(n.allow({"auto_pad", "dilations", "group", "kernel_shape", "pads", "strides"}));
    const Shape& x = n.shape(0);
    const auto* w = VELMORA_TRY(n.constantInput(1, "weights"));
    if (x.size() != 4 || w->dims.size() != 4 || w->dataType != onnxType::float32)
        return Error(ErrorKind::unsupported,
                     n.where() + "the runtime builds 2-D convolutions of float weights only");
    const auto group = VELMORA_TRY(n.integer("group", 1));
    const auto m = w->dims[0];
    // Weights are M x C/group x kH x kW. With 3 input channels, weights 32x3x9x9 fit group 1,
    // while 32x1x9x9 fit only group 3.
    if (group < 1 || m < 1 || x[1] % group != 0 || m % group != 0 || w->dims[1] * group != x[1])
        return n.fail("weights of shape " + describe(w->dims) + " in " + std::to_string(group) +
                      " groups do not fit " + std::to_string(x[1]) + " input channels");
    const auto win = VELMORA_TRY(window(n, w->dims));
    VELMORA_TRY(bias(n, m));
    Shape out{x[0], m, 0, 0};
    for (std::size_t i = 0; i < 2; ++i) {
        // The extent the dilated kernel covers: kernel 3 with dilation 2 spans 5 pixels.
        const auto span = win.dilations[i] * (win.kernel[i] - 1) + 1;
        const auto padded = x[2 + i] + win.pads[i] + win.pads[i + 2];
        if (padded < span)
            return n.fail("the kernel " + describe(win.kernel) + " is larger than the input " +
                          describe(x));
        // floor((padded - span) / stride) + 1. A side of 256 with kernel 3, pads 1 + 1 and stride
        // 2 gives span 3, padded 258, (258 - 3) / 2 + 1 = 128.
        out[2 + i] = (padded - span) / win.strides[i] + 1;
    }
    return Output{out};
}

Result<Output> convTranspose(const Node& n) {
    VELMORA_TRY(n.arity(2, 3));
    VELMORA_TRY(n.allow(
        {"auto_pad", "dilations", "group", "kernel_shape", "output_padding", "pads", "strides"}));
    const Shape& x = n.shape(0);
    const auto* w = VELMORA_TRY(n.constantInput(1, "weights"));
    if (x.size() != 4 || w->dims.size() != 4 || w->dataType != onnxType::float32)
        return Error(ErrorKind::unsupported,
                     n.where() + "the runtime builds 2-D convolutions of float weights only");
    const auto group = VELMORA_TRY(n.integer("group", 1));
    // ConvTranspose weights are C x M/group x kH x kW, so the first dimension must equal the input
    // channels.
    if (group < 1 || w->dims[0] != x[1] || x[1] % group != 0 || w->dims[1] < 1)
        return n.fail("weights of shape " + describe(w->dims) + " in " + std::to_string(group) +
                      " groups do not fit " + std::to_string(x[1]) + " input channels");
    // Output channels are dims[1] * group, so 64x32x3x3 in one group gives 32.
    const auto m = w->dims[1] * group;
    const auto win = VELMORA_TRY(window(n, w->dims));
    const auto extra = VELMORA_TRY(n.integers("output_padding")).value_or(Shape{0, 0});
    VELMORA_TRY(bias(n, m));
    if (extra.size() != 2)
        return n.fail("output_padding must have 2 entries");
    Shape out{x[0], m, 0, 0};
    for (std::size_t i = 0; i < 2; ++i) {
        // output_padding must be below the larger of stride and dilation on its axis.
        if (extra[i] < 0 || extra[i] >= std::max(win.strides[i], win.dilations[i]))
            return n.fail("output_padding " + describe(extra) + " is out of range");
        // A side of 128 with stride 2, kernel 3, dilation 1, pads 1 + 1 and output_padding 1 gives
        // 2 * 127 + 1 + 3 - 2 = 256.
        out[2 + i] = win.strides[i] * (x[2 + i] - 1) + extra[i] +
                     win.dilations[i] * (win.kernel[i] - 1) + 1 - win.pads[i] - win.pads[i + 2];
        if (out[2 + i] < 1)
            return n.fail("the pads leave no output");
    }
    return Output{out};
}

// Pads must be int64 weights with two entries per axis, all begins first, then all ends. The
// optional fill value must be one float.
Result<Output> pad(const Node& n) {
    VELMORA_TRY(n.arity(2, 3));
    VELMORA_TRY(n.allow({"mode"}));
    const auto mode = VELMORA_TRY(n.text("mode", "constant"));
    VELMORA_TRY(n.oneOf("mode", mode, {"constant", "reflect", "edge"}));
    const Shape& x = n.shape(0);
    const auto* pads = VELMORA_TRY(n.constantInput(1, "pads"));
    if (pads->dataType != onnxType::int64 || pads->dims != Shape{std::int64_t(2 * x.size())})
        return n.fail("pads of shape " + describe(pads->dims) + " for a value of rank " +
                      std::to_string(x.size()));
    if (n.input(2)) {
        const auto* fill = VELMORA_TRY(n.constantInput(2, "fill value"));
        if (fill->dataType != onnxType::float32 || *elementCount(fill->dims) != 1)
            return n.fail("the fill value is not one float");
    }
    // checkPayload made the pads count equal 2 * rank, so p[i] and p[i + rank] are both in range.
    const auto p = intValues(*pads);
    Shape out = x;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const auto before = p[i], after = p[i + x.size()];
        if (before < 0 || after < 0 || before > 1 << 16 || after > 1 << 16)
            return n.fail("pads " + describe(p) + " are out of range");
        // Reflect and edge need each pad smaller than the axis it copies from, and they may not
        // pad the batch or channel axes. On a side of 256, a reflect pad can be at most 255.
        if (mode != "constant" && (before >= x[i] || after >= x[i] || (i < 2 && before + after)))
            return n.fail("pads " + describe(p) + " cannot " + mode + " a value of shape " +
                          describe(x));
        // 1x3x256x256 with pads {0,0,4,4,0,0,4,4} gives 1x3x264x264.
        out[i] = x[i] + before + after;
    }
    return Output{out};
}

// Resizes 4-D values only, with the target taken from exactly one of scales and sizes, both of
// which must be weights. The modes and transforms are limited to the listed ones.
Result<Output> resize(const Node& n) {
    VELMORA_TRY(n.arity(1, 4));
    VELMORA_TRY(n.allow({"coordinate_transformation_mode", "cubic_coeff_a", "exclude_outside",
                         "extrapolation_value", "mode", "nearest_mode"}));
    VELMORA_TRY(n.oneOf("mode", VELMORA_TRY(n.text("mode", "nearest")), {"nearest", "linear"}));
    VELMORA_TRY(n.oneOf("coordinate_transformation_mode",
                        VELMORA_TRY(n.text("coordinate_transformation_mode", "half_pixel")),
                        {"half_pixel", "pytorch_half_pixel", "align_corners", "asymmetric",
                         "tf_half_pixel_for_nn"}));
    VELMORA_TRY(n.oneOf("nearest_mode", VELMORA_TRY(n.text("nearest_mode", "round_prefer_floor")),
                        {"round_prefer_floor", "round_prefer_ceil", "floor", "ceil"}));
    if (VELMORA_TRY(n.integer("exclude_outside", 0)) != 0)
        return Error(ErrorKind::unsupported, n.where() + "the runtime cannot exclude outside");
    VELMORA_TRY(n.real("cubic_coeff_a", -0.75f));
    VELMORA_TRY(n.real("extrapolation_value", 0));
    const Shape& x = n.shape(0);
    if (x.size() != 4)
        return Error(ErrorKind::unsupported, n.where() + "the runtime resizes pictures only");
    if (n.input(1))
        VELMORA_TRY(n.constantInput(1, "region"));
    const OnnxTensor* scales = n.input(2) ? VELMORA_TRY(n.constantInput(2, "scales")) : nullptr;
    const OnnxTensor* sizes = n.input(3) ? VELMORA_TRY(n.constantInput(3, "sizes")) : nullptr;
    // An empty scales tensor counts as absent, so a node may list it and give sizes instead.
    if (scales && *elementCount(scales->dims) == 0)
        scales = nullptr;
    if (!scales == !sizes)
        return n.fail("needs either scales or sizes");
    Shape out(4);
    if (scales) {
        const auto s = floatValues(*scales);
        if (scales->dataType != onnxType::float32 || s.size() != 4)
            return n.fail("needs four float scales");
        for (std::size_t i = 0; i < 4; ++i) {
            // Batch and channel scales must be exactly 1; spatial ones must lie in (0, 64]. With
            // 1x3x256x256, {1,1,2,2} gives 1x3x512x512, and a scale of 1.5 on a side of 255 gives
            // floor(382.5) = 382.
            if (!std::isfinite(s[i]) || s[i] <= 0 || s[i] > 64 || (i < 2 && s[i] != 1))
                return n.fail("the scale " + std::to_string(s[i]) + " is out of range");
            out[i] = static_cast<std::int64_t>(std::floor(double(x[i]) * double(s[i])));
        }
    } else {
        // Sizes are the whole output shape, such as {1,3,512,512}.
        out = intValues(*sizes);
        if (sizes->dataType != onnxType::int64 || out.size() != 4 || out[0] != x[0] ||
            out[1] != x[1])
            return n.fail("needs four sizes that keep the batch and the channels");
    }
    // A shrinking scale can floor a side to 0, which is refused here.
    for (auto d : out)
        if (d < 1)
            return n.fail("resizes to " + describe(out));
    return Output{out};
}

Result<Output> slice(const Node& n) {
    VELMORA_TRY(n.arity(3, 5));
    VELMORA_TRY(n.allow({}));
    const Shape& x = n.shape(0);
    // starts, ends, axes and steps must each be weights holding a 1-D list of int32 or int64.
    const auto values = [&](std::size_t i, const char* what) -> Result<Shape> {
        const auto* t = VELMORA_TRY(n.constantInput(i, what));
        if (t->dims.size() != 1 ||
            (t->dataType != onnxType::int64 && t->dataType != onnxType::int32))
            return n.fail(std::string("the ") + what + " are not a list of integers");
        return intValues(*t);
    };
    const auto starts = VELMORA_TRY(values(1, "starts"));
    const auto ends = VELMORA_TRY(values(2, "ends"));
    Shape axes;
    if (n.input(3)) {
        axes = VELMORA_TRY(values(3, "axes"));
    } else {
        // Without axes, the i-th start and end apply to axis i.
        for (std::size_t i = 0; i < starts.size(); ++i)
            axes.push_back(static_cast<std::int64_t>(i));
    }
    if (n.input(4))
        for (auto step : VELMORA_TRY(values(4, "steps")))
            if (step != 1)
                return Error(ErrorKind::unsupported,
                             n.where() + "the runtime slices with steps of 1 only");
    if (starts.size() != ends.size() || axes.size() != starts.size() || starts.empty())
        return n.fail("starts, ends and axes differ in length");
    Shape out = x;
    std::set<std::int64_t> seen;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const auto axis = VELMORA_TRY(n.axis(axes[i], x.size()));
        if (!seen.insert(axis).second)
            return n.fail("slices axis " + std::to_string(axis) + " twice");
        const auto dim = x[axis];
        // Negative positions count from the end and are then clamped into [0, dim]. With dim 10, a
        // start of -3 gives 7, an end of INT64_MAX gives 10, and the width is 3. A start of -20
        // gives max(-20, -10) + 10 = 0.
        const auto clamp = [dim](std::int64_t v) {
            v = v < 0 ? std::max<std::int64_t>(v, -dim) + dim : v;
            return std::clamp<std::int64_t>(v, 0, dim);
        };
        const auto from = clamp(starts[i]), to = clamp(ends[i]);
        // Empty or reversed ranges are refused, so every sliced axis keeps at least one element.
        if (to <= from)
            return n.fail("slices nothing out of axis " + std::to_string(axis));
        out[axis] = to - from;
    }
    return Output{out};
}

Result<Output> concat(const Node& n) {
    VELMORA_TRY(n.arity(1, 1024));
    VELMORA_TRY(n.allow({"axis"}));
    const auto* axisAttribute = n.node().attribute("axis");
    // The axis attribute must be given; the default passed to integer below is never used.
    if (!axisAttribute)
        return n.fail("has no axis");
    const Shape& first = n.shape(0);
    const auto axis = VELMORA_TRY(n.axis(VELMORA_TRY(n.integer("axis", 0)), first.size()));
    Shape out = first;
    // Every later input must share the first's rank and all dimensions off the axis, and sizes
    // along the axis add up. For example, 1x64x128x128 and 1x32x128x128 on axis 1 give
    // 1x96x128x128.
    for (std::size_t i = 1; i < n.node().inputs.size(); ++i) {
        if (!n.input(i))
            return n.fail("input " + std::to_string(i) + " is missing");
        const Shape& s = n.shape(i);
        if (s.size() != first.size())
            return n.fail("joins values of shapes " + describe(first) + " and " + describe(s));
        for (std::size_t d = 0; d < s.size(); ++d)
            if (static_cast<std::int64_t>(d) != axis && s[d] != first[d])
                return n.fail("joins values of shapes " + describe(first) + " and " + describe(s));
        out[axis] += s[axis];
        if (out[axis] > maximumElements)
            return n.fail("joins too much");
    }
    return Output{out};
}

Result<Output> softmax(const Node& n) {
    VELMORA_TRY(n.arity(1, 1));
    VELMORA_TRY(n.allow({"axis"}));
    const Shape& x = n.shape(0);
    // The axis, by default the last, is only validated; the shape passes through.
    VELMORA_TRY(n.axis(VELMORA_TRY(n.integer("axis", -1)), x.size()));
    return Output{x};
}

Result<Output> instanceNormalization(const Node& n) {
    VELMORA_TRY(n.arity(3, 3));
    VELMORA_TRY(n.allow({"epsilon"}));
    const Shape& x = n.shape(0);
    if (x.size() != 4)
        return n.fail("normalises pictures only");
    // epsilon must be given, and then it must be a finite, non-negative float.
    if (!n.node().attribute("epsilon"))
        return Error(ErrorKind::unsupported, n.where() + "the runtime needs an epsilon");
    const auto epsilon = VELMORA_TRY(n.real("epsilon", 0));
    if (epsilon < 0)
        return n.fail("a negative epsilon");
    // Inputs 1 and 2 are the scale and the bias: float weights with one value per channel.
    for (std::size_t i = 1; i < 3; ++i) {
        const auto* t = VELMORA_TRY(n.constantInput(i, i == 1 ? "scale" : "bias"));
        if (t->dataType != onnxType::float32 || t->dims != Shape{x[1]})
            return n.fail("the scale and bias must give " + std::to_string(x[1]) + " channels");
    }
    return Output{x};
}

Result<Output> depthToSpace(const Node& n) {
    VELMORA_TRY(n.arity(1, 1));
    VELMORA_TRY(n.allow({"blocksize", "mode"}));
    VELMORA_TRY(n.oneOf("mode", VELMORA_TRY(n.text("mode", "DCR")), {"DCR", "CRD"}));
    const Shape& x = n.shape(0);
    const auto block = VELMORA_TRY(n.integer("blocksize", 0));
    // Blocks of 1 to 64, and the channels must divide by block squared. For example, 1x12x64x64
    // with block 2 gives 1x3x128x128; DCR and CRD give the same shape.
    if (x.size() != 4 || block < 1 || block > 64 || x[1] % (block * block) != 0)
        return n.fail("blocks of " + std::to_string(block) + " do not fit a value of shape " +
                      describe(x));
    return Output{{x[0], x[1] / (block * block), x[2] * block, x[3] * block}};
}

Result<Output> constant(const Node& n) {
    // No inputs, and only a tensor value attribute. Its payload is checked like weights, and its
    // dims and pointer become the output.
    VELMORA_TRY(n.arity(0, 0));
    VELMORA_TRY(n.allow({"value"}));
    const auto* value = n.node().attribute("value");
    if (!value || value->kind != OnnxAttribute::tensorValue || !value->t)
        return n.fail("holds no tensor value");
    VELMORA_TRY(checkPayload(*value->t, "the constant"));
    return Output{value->t->dims, &*value->t};
}

using Rule = std::function<Result<Output>(const Node&)>;

const std::map<std::string, Rule, std::less<>>& rules() {
    // Built once, on the first call. The opType must match a key exactly, and std::less<> lets
    // find() take the name without building a key.
    static const std::map<std::string, Rule, std::less<>> table{
        {"Abs", unary},
        {"Add", binary},
        {"Concat", concat},
        {"Constant", constant},
        {"Conv", conv},
        {"ConvTranspose", convTranspose},
        {"DepthToSpace", depthToSpace},
        {"Div", binary},
        {"Exp", unary},
        {"Identity", unary},
        {"InstanceNormalization", instanceNormalization},
        {"LeakyRelu", unary},
        {"Mul", binary},
        {"Pad", pad},
        {"Relu", unary},
        {"Resize", resize},
        {"Sigmoid", unary},
        {"Slice", slice},
        {"Softmax", softmax},
        {"Sqrt", unary},
        {"Sub", binary},
        {"Tanh", unary},
    };
    return table;
}

std::uint64_t bytesOf(const Shape& shape, std::size_t element = 4) {
    // Bytes of a fully known shape; the element size defaults to 4, the size of a float.
    return static_cast<std::uint64_t>(*elementCount(shape)) * element;
}

// Declared dimensions must be the inferred ones where the file gives them.
Result<void> matchDeclared(const OnnxTensorInfo& declared, const Shape& inferred) {
    // Type 0 means undeclared and passes; any declared type other than float is refused.
    if (declared.elementType != 0 && declared.elementType != onnxType::float32)
        return corrupt("the value \"" + declared.name + "\" is declared other than float");
    // No declared dimensions means there is no shape to compare.
    if (declared.dims.empty())
        return {};
    bool same = declared.dims.size() == inferred.size();
    for (std::size_t i = 0; same && i < inferred.size(); ++i)
        same = declared.dims[i] < 0 || declared.dims[i] == inferred[i];
    if (!same)
        return corrupt("the value \"" + declared.name + "\" is declared " +
                       describe(declared.dims) + " but is " + describe(inferred));
    return {};
}

// One check of one model: the map of values and the running totals are filled by run() and
// returned by finish().
class Checker {
public:
    Checker(const OnnxModel& model, const OnnxCheckLimits& limits)
        : m_model(model), m_limits(limits) {}

    // The order matters. Weights come before the input so that readInput can skip weights listed
    // among the inputs. Nodes go in file order, so every name a node reads must be made by an
    // earlier node.
    Result<CheckedOnnxModel> run() {
        VELMORA_TRY(readOperatorSets());
        VELMORA_TRY(readWeights());
        VELMORA_TRY(readInput());
        for (const auto& node : m_model.nodes)
            VELMORA_TRY(step(node));
        return finish();
    }

private:
    Result<void> readOperatorSets() {
        // The last import of the default domain wins; without one, m_opset stays 0 and is refused.
        for (const auto& [domain, version] : m_model.opsets)
            if (domain.empty() || domain == "ai.onnx")
                m_opset = version;
        if (m_opset < 11 || m_opset > 13)
            return Error(ErrorKind::unsupported, "the graph uses operator set " +
                                                     std::to_string(m_opset) +
                                                     "; the checker takes 11 to 13");
        return {};
    }

    Result<void> readWeights() {
        for (const auto& t : m_model.initializers) {
            if (t.name.empty())
                return corrupt("weights without a name");
            VELMORA_TRY(checkPayload(t, "the weights"));
            // Weight names must be unique; the Value points at the initializer inside the model.
            if (!m_values.emplace(t.name, Value{t.dims, &t}).second)
                return corrupt("two weights are named \"" + t.name + "\"");
            // Counted at their stored element size: 4 bytes for float and int32, 8 for int64.
            m_checked.weightBytes += bytesOf(t.dims, elementSize(t.dataType));
        }
        return {};
    }

    Result<void> readInput() {
        for (const auto& input : m_model.inputs) {
            // Older files list the weights among the inputs too; only the rest are fed.
            if (m_values.contains(input.name))
                continue;
            // A second input that is not weights is refused, since the runtime feeds one picture.
            if (!m_checked.input.name.empty())
                return Error(ErrorKind::unsupported, "the graph takes more than one input");
            const auto& dims = input.dims;
            // The input must be a named, float, 4-D value with every dimension fixed between 1 and
            // maximumSide; a symbolic -1 fails.
            if (input.name.empty() || input.elementType != onnxType::float32 || dims.size() != 4 ||
                !std::all_of(dims.begin(), dims.end(),
                             [&](auto d) { return d >= 1 && d <= m_limits.maximumSide; }))
                return Error(ErrorKind::unsupported,
                             "the input \"" + input.name +
                                 "\" is not a float picture of a fixed size");
            m_checked.input = input;
            m_values.emplace(input.name, Value{dims, nullptr});
            m_checked.valueBytes += bytesOf(dims);
        }
        if (m_checked.input.name.empty())
            return Error(ErrorKind::unsupported, "the graph takes no input");
        return {};
    }

    Result<void> step(const OnnxNode& node) {
        // Only the default domain is taken, written as "" or as "ai.onnx".
        if (!node.domain.empty() && node.domain != "ai.onnx")
            return Error(ErrorKind::unsupported, "the runtime cannot build the operator " +
                                                     node.domain + "." + node.opType);
        const auto rule = rules().find(node.opType);
        if (rule == rules().end())
            return Error(ErrorKind::unsupported,
                         "the runtime cannot build the operator " + node.opType);
        std::vector<const Value*> inputs;
        for (const auto& name : node.inputs) {
            // An empty name becomes null, so arity can tell a left-out optional input.
            if (name.empty()) {
                inputs.push_back(nullptr);
                continue;
            }
            const auto it = m_values.find(name);
            if (it == m_values.end())
                return corrupt(node.opType + " reads \"" + name + "\" before anything makes it");
            // std::map does not move elements on insertion, so this pointer stays valid as later
            // values are added.
            inputs.push_back(&it->second);
        }
        // Each node must make exactly one named value, so operators with several outputs are
        // refused.
        if (node.outputs.size() != 1 || node.outputs[0].empty())
            return corrupt(node.opType + " must make exactly one named value");
        const auto output = VELMORA_TRY(rule->second(Node(node, std::move(inputs))));
        // Every output dimension must lie in 0 to maximumSide and the shape must be countable, or
        // the node is refused as too large.
        if (output.shape.size() > maximumRank ||
            std::any_of(output.shape.begin(), output.shape.end(),
                        [&](auto d) { return d < 0 || d > m_limits.maximumSide; }) ||
            !elementCount(output.shape))
            return Error(ErrorKind::tooLarge,
                         node.opType + " makes a value of shape " + describe(output.shape));
        if (!m_values.emplace(node.outputs[0], Value{output.shape, output.constant}).second)
            return corrupt("the value \"" + node.outputs[0] + "\" is made twice");
        // A Constant's value is weights, not a buffer computed at run time, so it adds nothing.
        // Every other output adds its float bytes, and the total is checked at once, so an
        // oversized graph stops at the first node that crosses the limit.
        if (!output.constant) {
            m_checked.valueBytes += bytesOf(output.shape);
            if (m_checked.valueBytes + m_checked.weightBytes > m_limits.memoryBytes)
                return tooLarge();
        }
        return {};
    }

    Error tooLarge() const {
        // memoryBytes >> 20 gives whole MiB, so 536870912 bytes reads as 512.
        return Error(ErrorKind::tooLarge, "the graph needs more than " +
                                              std::to_string(m_limits.memoryBytes >> 20) +
                                              " MiB; models may use " +
                                              std::to_string(m_limits.memoryBytes >> 20) + " MiB");
    }

    Result<CheckedOnnxModel> finish() {
        // Exactly one declared output, which some node or weight must have made.
        if (m_model.outputs.size() != 1)
            return Error(ErrorKind::unsupported, "the graph has " +
                                                     std::to_string(m_model.outputs.size()) +
                                                     " outputs; a style model has one");
        const auto& declared = m_model.outputs.front();
        const auto it = m_values.find(declared.name);
        if (it == m_values.end())
            return corrupt("nothing makes the output \"" + declared.name + "\"");
        const Shape& shape = it->second.shape;
        // The output must be a computed 1x3xHxW value; weights passed straight through are
        // refused.
        if (shape.size() != 4 || shape[0] != 1 || shape[1] != 3 || it->second.constant)
            return Error(ErrorKind::unsupported, "the output \"" + declared.name +
                                                     "\" is not a picture of shape 1x3xHxW but " +
                                                     describe(shape));
        VELMORA_TRY(matchDeclared(declared, shape));
        for (const auto& info : m_model.valueInfo)
            if (const auto v = m_values.find(info.name); v != m_values.end())
                VELMORA_TRY(matchDeclared(info, v->second.shape));
        // step compares totals only after a computed output, so they are compared once more here.
        if (m_checked.valueBytes + m_checked.weightBytes > m_limits.memoryBytes)
            return tooLarge();
        m_checked.output = declared;
        // The declared output may carry -1 dimensions, so the inferred shape replaces them.
        m_checked.output.dims = shape;
        return m_checked;
    }

    const OnnxModel& m_model;
    const OnnxCheckLimits m_limits;
    std::int64_t m_opset = 0;
    // Every value made so far: weights, the input and each node's output, by name.
    std::map<std::string, Value, std::less<>> m_values;
    CheckedOnnxModel m_checked;
};

} // namespace

// A fresh Checker per call; it keeps its reference to model only for this call.
Result<CheckedOnnxModel> checkOnnxModel(const OnnxModel& model, const OnnxCheckLimits& limits) {
    return Checker(model, limits).run();
}

} // namespace ml
