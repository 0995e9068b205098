/*
 * Turns the bytes of an ONNX ModelProto into the plain records of OnnxModel.h by walking nested
 * protocol-buffer messages with protobuf::Reader. readOnnxModel calls readModel, which reads the
 * IR version and operator sets and hands the one graph to readGraph. readGraph in turn reads
 * nodes, attributes, weights and declared values through their own readers. Each reader builds a
 * fresh FieldRules for the message it walks, so "appears once" is counted per message, not per
 * file. Field numbers a reader does not know are skipped, and an error from any level is passed up
 * and ends the read.
 */
#include "platform/ml/OnnxModel.h"

#include "platform/ml/ProtobufReader.h"

#include <bit>
#include <set>

namespace ml {

namespace {

using foundation::Error;
using foundation::ErrorKind;
using foundation::Result;
using protobuf::Field;
using protobuf::Reader;
using protobuf::text;
using WT = protobuf::WireType;

// Field numbers of onnx.proto.
namespace field {
constexpr int modelIrVersion = 1, modelGraph = 7, modelOpsetImport = 8;
constexpr int opsetDomain = 1, opsetVersion = 2;
constexpr int graphNode = 1, graphName = 2, graphInitializer = 5, graphInput = 11, graphOutput = 12,
              graphValueInfo = 13, graphSparseInitializer = 15;
constexpr int nodeInput = 1, nodeOutput = 2, nodeName = 3, nodeOpType = 4, nodeAttribute = 5,
              nodeDomain = 7;
constexpr int attributeName = 1, attributeF = 2, attributeI = 3, attributeS = 4, attributeT = 5,
              attributeG = 6, attributeFloats = 7, attributeInts = 8, attributeStrings = 9,
              attributeTensors = 10, attributeGraphs = 11, attributeTypeProto = 14,
              attributeTypeProtos = 15, attributeType = 20, attributeRefName = 21,
              attributeSparseTensor = 22, attributeSparseTensors = 23;
constexpr int tensorDims = 1, tensorDataType = 2, tensorSegment = 3, tensorFloatData = 4,
              tensorInt32Data = 5, tensorStringData = 6, tensorInt64Data = 7, tensorName = 8,
              tensorRawData = 9, tensorDoubleData = 10, tensorUint64Data = 11,
              tensorExternalData = 13, tensorDataLocation = 14;
constexpr int valueName = 1, valueType = 2;
constexpr int typeTensor = 1;
constexpr int tensorTypeElement = 1, tensorTypeShape = 2;
constexpr int shapeDim = 1;
constexpr int dimValue = 1, dimParam = 2;
} // namespace field

// Refuses a second occurrence of a field that a message may hold once, and a
// known field of another wire type than its own.
class FieldRules {
public:
    // The message name is kept as a bare pointer and used only in error text, so it must outlive
    // the rules; every caller here passes a string literal.
    explicit FieldRules(const char* message) : m_message(message) {}

    // For singular fields: the wire type is checked first, then the number is recorded in m_seen.
    // A second data_type field in the same tensor is refused, while the same field in another
    // tensor, with its own FieldRules, is not.
    Result<void> once(const Field& f, int wireType) {
        VELMORA_TRY(expect(f, wireType));
        if (!m_seen.insert(f.number).second)
            return Error(ErrorKind::corrupt, std::string("a ") + m_message + " holds field " +
                                                 std::to_string(f.number) + " twice");
        return {};
    }
    // For repeated fields: only the wire type is checked and nothing is recorded, so the field may
    // appear any number of times.
    Result<void> expect(const Field& f, int wireType) const {
        if (f.wireType != wireType)
            return Error(ErrorKind::corrupt, std::string("field ") + std::to_string(f.number) +
                                                 " of a " + m_message + " has the wrong wire type");
        return {};
    }

private:
    const char* m_message;
    // Field numbers already accepted by once() for this one message.
    std::set<int> m_seen;
};

// A repeated number field, packed or one value per field.
Result<void> appendVarints(const Field& f, std::vector<std::int64_t>& values) {
    // An unpacked entry: the varint itself is one value. Casting the 64-bit varint to int64 brings
    // back negative numbers, which protocol buffers write as ten-byte two's-complement varints.
    if (f.wireType == WT::varint) {
        values.push_back(static_cast<std::int64_t>(f.value));
        return {};
    }
    if (f.wireType != WT::lengthDelimited)
        return Error(ErrorKind::corrupt, "a list of numbers has the wrong wire type");
    // A packed list: the body holds varints back to back with no count, so the loop reads until
    // the body ends. Dims 1, 3, 224, 224 give four varints in one body.
    Reader packed(f.body);
    while (!packed.atEnd())
        values.push_back(static_cast<std::int64_t>(VELMORA_TRY(packed.readVarint())));
    return {};
}

Result<void> appendFloats(const Field& f, std::vector<float>& values) {
    if (f.wireType == WT::fixed32) {
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(f.value)));
        return {};
    }
    // A packed body is four bytes per float with no count, so a 12-byte body gives 3 floats and a
    // 10-byte one is refused before anything is read.
    if (f.wireType != WT::lengthDelimited || f.body.size() % 4 != 0)
        return Error(ErrorKind::corrupt, "a list of floats is malformed");
    Reader packed(f.body);
    while (!packed.atEnd())
        values.push_back(std::bit_cast<float>(VELMORA_TRY(packed.readFixed32())));
    return {};
}

// Reads one TensorProto. Dims and the typed lists may arrive in several fields and are appended in
// order, while name, data type and raw data go through rules.once.
Result<OnnxTensor> readTensor(std::span<const std::uint8_t> body) {
    OnnxTensor tensor;
    FieldRules rules("tensor");
    Reader reader(body);
    while (!reader.atEnd()) {
        const auto f = VELMORA_TRY(reader.next());
        switch (f.number) {
        case field::tensorDims:
            VELMORA_TRY(appendVarints(f, tensor.dims));
            break;
        case field::tensorDataType:
            VELMORA_TRY(rules.once(f, WT::varint));
            tensor.dataType = static_cast<int>(f.value);
            break;
        case field::tensorName:
            VELMORA_TRY(rules.once(f, WT::lengthDelimited));
            tensor.name = text(f.body);
            break;
        case field::tensorRawData:
            VELMORA_TRY(rules.once(f, WT::lengthDelimited));
            tensor.hasRawData = true;
            // A view into the caller's bytes, not a copy, so the input buffer has to outlive the
            // returned tensor.
            tensor.rawData = f.body;
            break;
        case field::tensorFloatData:
            VELMORA_TRY(appendFloats(f, tensor.floatData));
            break;
        case field::tensorInt32Data:
            VELMORA_TRY(appendVarints(f, tensor.int32Data));
            break;
        case field::tensorInt64Data:
            VELMORA_TRY(appendVarints(f, tensor.int64Data));
            break;
        case field::tensorStringData:
        case field::tensorDoubleData:
        case field::tensorUint64Data:
            // Counts fields, not values: a packed list of a hundred doubles adds one. Only whether
            // the count is nonzero matters to checkPayload.
            ++tensor.otherTypedEntries;
            break;
        case field::tensorSegment:
        case field::tensorExternalData:
            // Weights split into segments or kept in another file cannot be viewed in these bytes,
            // so both are refused as unsupported rather than corrupt.
            return Error(ErrorKind::unsupported,
                         "the weights \"" + tensor.name + "\" are stored in pieces or elsewhere");
        case field::tensorDataLocation:
            // Zero is the default location, inside the file; any other value means the payload
            // lives elsewhere.
            if (f.value != 0)
                return Error(ErrorKind::unsupported,
                             "the weights \"" + tensor.name + "\" are stored outside the file");
            break;
        default:
            break;
        }
    }
    return tensor;
}

// Reads a TensorShapeProto into one entry per dim field, in file order; fields other than dim are
// skipped.
Result<std::vector<std::int64_t>> readShape(std::span<const std::uint8_t> body) {
    std::vector<std::int64_t> dims;
    Reader shape(body);
    while (!shape.atEnd()) {
        const auto f = VELMORA_TRY(shape.next());
        if (f.number != field::shapeDim)
            continue;
        VELMORA_TRY(FieldRules("shape").expect(f, WT::lengthDelimited));
        // Stays -1 when the dimension is only a dim_param name or carries nothing, so a symbolic
        // dimension reads as -1.
        std::int64_t value = -1;
        FieldRules rules("dimension");
        Reader dim(f.body);
        while (!dim.atEnd()) {
            const auto d = VELMORA_TRY(dim.next());
            if (d.number == field::dimValue) {
                VELMORA_TRY(rules.once(d, WT::varint));
                value = static_cast<std::int64_t>(d.value);
                // A varint above the int64 range turns negative after the cast and is refused here
                // as well.
                if (value < 0)
                    return Error(ErrorKind::corrupt, "a negative dimension");
            } else if (d.number == field::dimParam) {
                VELMORA_TRY(rules.once(d, WT::lengthDelimited));
            }
        }
        dims.push_back(value);
    }
    return dims;
}

// Walks a ValueInfoProto, then its TypeProto, then the tensor type inside that. A value of any
// non-tensor type keeps elementType 0 and empty dims.
Result<OnnxTensorInfo> readValueInfo(std::span<const std::uint8_t> body) {
    OnnxTensorInfo info;
    FieldRules rules("value");
    Reader value(body);
    while (!value.atEnd()) {
        const auto f = VELMORA_TRY(value.next());
        if (f.number == field::valueName) {
            VELMORA_TRY(rules.once(f, WT::lengthDelimited));
            info.name = text(f.body);
        }
        // The name branch above does not continue, so a name field also reaches this test and is
        // skipped here by its number.
        if (f.number != field::valueType)
            continue;
        VELMORA_TRY(rules.once(f, WT::lengthDelimited));
        FieldRules typeRules("type");
        Reader type(f.body);
        while (!type.atEnd()) {
            const auto t = VELMORA_TRY(type.next());
            if (t.number != field::typeTensor)
                continue;
            VELMORA_TRY(typeRules.once(t, WT::lengthDelimited));
            FieldRules tensorRules("tensor type");
            Reader tensor(t.body);
            while (!tensor.atEnd()) {
                const auto e = VELMORA_TRY(tensor.next());
                if (e.number == field::tensorTypeElement) {
                    VELMORA_TRY(tensorRules.once(e, WT::varint));
                    info.elementType = static_cast<int>(e.value);
                } else if (e.number == field::tensorTypeShape) {
                    VELMORA_TRY(tensorRules.once(e, WT::lengthDelimited));
                    // A second shape field is refused by tensorRules first, so dims never mixes
                    // entries from two shapes.
                    info.dims = VELMORA_TRY(readShape(e.body));
                }
            }
        }
    }
    return info;
}

// Records which kind of value an attribute holds; a second kind is refused.
Result<void> setKind(OnnxAttribute& attribute, OnnxAttribute::Kind kind) {
    // The same kind may repeat, so several ints fields all feed one intList. Mixing kinds, such as
    // an i field and an f field, is refused.
    if (attribute.kind != OnnxAttribute::none && attribute.kind != kind)
        return Error(ErrorKind::corrupt,
                     "the attribute \"" + attribute.name + "\" holds values of two kinds");
    attribute.kind = kind;
    return {};
}

// The attribute's kind comes from which value field appears. The declared type field is checked
// for wire type and repetition, then dropped. An attribute with no value field keeps kind none.
Result<OnnxAttribute> readAttribute(std::span<const std::uint8_t> body) {
    OnnxAttribute attribute;
    FieldRules rules("attribute");
    Reader reader(body);
    while (!reader.atEnd()) {
        const auto f = VELMORA_TRY(reader.next());
        switch (f.number) {
        case field::attributeName:
            VELMORA_TRY(rules.once(f, WT::lengthDelimited));
            attribute.name = text(f.body);
            break;
        case field::attributeType:
            VELMORA_TRY(rules.once(f, WT::varint));
            break;
        case field::attributeF:
            VELMORA_TRY(rules.once(f, WT::fixed32));
            VELMORA_TRY(setKind(attribute, OnnxAttribute::floatValue));
            attribute.f = std::bit_cast<float>(static_cast<std::uint32_t>(f.value));
            break;
        case field::attributeI:
            VELMORA_TRY(rules.once(f, WT::varint));
            VELMORA_TRY(setKind(attribute, OnnxAttribute::intValue));
            attribute.i = static_cast<std::int64_t>(f.value);
            break;
        case field::attributeS:
            VELMORA_TRY(rules.once(f, WT::lengthDelimited));
            VELMORA_TRY(setKind(attribute, OnnxAttribute::stringValue));
            attribute.s = text(f.body);
            break;
        case field::attributeT:
            VELMORA_TRY(rules.once(f, WT::lengthDelimited));
            VELMORA_TRY(setKind(attribute, OnnxAttribute::tensorValue));
            // readTensor reads the value, so its raw data too is a view into the file bytes.
            attribute.t = VELMORA_TRY(readTensor(f.body));
            break;
        case field::attributeFloats:
            VELMORA_TRY(setKind(attribute, OnnxAttribute::floatList));
            VELMORA_TRY(appendFloats(f, attribute.floats));
            break;
        case field::attributeInts:
            VELMORA_TRY(setKind(attribute, OnnxAttribute::intList));
            VELMORA_TRY(appendVarints(f, attribute.ints));
            break;
        case field::attributeG:
        case field::attributeStrings:
        case field::attributeTensors:
        case field::attributeGraphs:
        case field::attributeTypeProto:
        case field::attributeTypeProtos:
        case field::attributeSparseTensor:
        case field::attributeSparseTensors:
            // Kinds the checker never reads are only marked other; their bodies are left unread.
            VELMORA_TRY(setKind(attribute, OnnxAttribute::other));
            break;
        case field::attributeRefName:
            // An attribute that only names an attribute of an enclosing function carries no value
            // of its own, so it is refused.
            return Error(ErrorKind::unsupported, "an attribute refers to a function's attribute");
        default:
            break;
        }
    }
    return attribute;
}

// Inputs and outputs keep their file order and their empty names, since a name's position in the
// list says which operand it is.
Result<OnnxNode> readNode(std::span<const std::uint8_t> body) {
    OnnxNode node;
    FieldRules rules("node");
    Reader reader(body);
    while (!reader.atEnd()) {
        const auto f = VELMORA_TRY(reader.next());
        switch (f.number) {
        case field::nodeInput:
            VELMORA_TRY(rules.expect(f, WT::lengthDelimited));
            node.inputs.push_back(text(f.body));
            break;
        case field::nodeOutput:
            VELMORA_TRY(rules.expect(f, WT::lengthDelimited));
            node.outputs.push_back(text(f.body));
            break;
        case field::nodeName:
            VELMORA_TRY(rules.once(f, WT::lengthDelimited));
            node.name = text(f.body);
            break;
        case field::nodeOpType:
            VELMORA_TRY(rules.once(f, WT::lengthDelimited));
            node.opType = text(f.body);
            break;
        case field::nodeDomain:
            VELMORA_TRY(rules.once(f, WT::lengthDelimited));
            node.domain = text(f.body);
            break;
        case field::nodeAttribute: {
            VELMORA_TRY(rules.expect(f, WT::lengthDelimited));
            auto attribute = VELMORA_TRY(readAttribute(f.body));
            // The lookup is linear over the attributes read so far. Refusing a repeat here keeps
            // the answers of attribute() unambiguous.
            if (node.attribute(attribute.name))
                return Error(ErrorKind::corrupt,
                             "a node holds the attribute \"" + attribute.name + "\" twice");
            node.attributes.push_back(std::move(attribute));
            break;
        }
        default:
            break;
        }
    }
    return node;
}

// Appends into the model rather than returning a graph, since readModel lets the graph field
// appear once. Nodes stay in file order, which Checker::step depends on when it resolves input
// names.
Result<void> readGraph(std::span<const std::uint8_t> body, OnnxModel& model) {
    FieldRules rules("graph");
    Reader graph(body);
    while (!graph.atEnd()) {
        const auto f = VELMORA_TRY(graph.next());
        switch (f.number) {
        case field::graphNode:
            VELMORA_TRY(rules.expect(f, WT::lengthDelimited));
            model.nodes.push_back(VELMORA_TRY(readNode(f.body)));
            break;
        case field::graphName:
            // The graph's name is checked for wire type and repetition and otherwise ignored.
            VELMORA_TRY(rules.once(f, WT::lengthDelimited));
            break;
        case field::graphInitializer:
            VELMORA_TRY(rules.expect(f, WT::lengthDelimited));
            model.initializers.push_back(VELMORA_TRY(readTensor(f.body)));
            break;
        case field::graphInput:
            VELMORA_TRY(rules.expect(f, WT::lengthDelimited));
            model.inputs.push_back(VELMORA_TRY(readValueInfo(f.body)));
            break;
        case field::graphOutput:
            VELMORA_TRY(rules.expect(f, WT::lengthDelimited));
            model.outputs.push_back(VELMORA_TRY(readValueInfo(f.body)));
            break;
        case field::graphValueInfo:
            VELMORA_TRY(rules.expect(f, WT::lengthDelimited));
            model.valueInfo.push_back(VELMORA_TRY(readValueInfo(f.body)));
            break;
        case field::graphSparseInitializer:
            // Sparse weights have no dense payload to view, so they are refused as unsupported.
            return Error(ErrorKind::unsupported, "the graph holds sparse weights");
        default:
            break;
        }
    }
    return {};
}

Result<OnnxModel> readModel(std::span<const std::uint8_t> bytes) {
    OnnxModel model;
    // The graph field may come anywhere in the message, so its absence can only be judged after
    // the loop.
    bool sawGraph = false;
    FieldRules rules("model");
    Reader reader(bytes);
    while (!reader.atEnd()) {
        const auto f = VELMORA_TRY(reader.next());
        if (f.number == field::modelIrVersion) {
            VELMORA_TRY(rules.once(f, WT::varint));
            model.irVersion = static_cast<std::int64_t>(f.value);
        } else if (f.number == field::modelOpsetImport) {
            VELMORA_TRY(rules.expect(f, WT::lengthDelimited));
            // An operator set without a domain field keeps "", the default domain. One without a
            // version field keeps 0.
            std::string domain;
            std::int64_t version = 0;
            FieldRules opsetRules("operator set");
            Reader opset(f.body);
            while (!opset.atEnd()) {
                const auto o = VELMORA_TRY(opset.next());
                if (o.number == field::opsetDomain) {
                    VELMORA_TRY(opsetRules.once(o, WT::lengthDelimited));
                    domain = text(o.body);
                } else if (o.number == field::opsetVersion) {
                    VELMORA_TRY(opsetRules.once(o, WT::varint));
                    version = static_cast<std::int64_t>(o.value);
                }
            }
            // Every import is kept, duplicates included. Which one counts for a domain is left to
            // whoever reads opsets.
            model.opsets.emplace_back(std::move(domain), version);
        } else if (f.number == field::modelGraph) {
            VELMORA_TRY(rules.once(f, WT::lengthDelimited));
            VELMORA_TRY(readGraph(f.body, model));
            sawGraph = true;
        }
    }
    // Parsing cleanly is not enough: without a graph, or with an IR version of 0 or below, the
    // bytes are refused as corrupt.
    if (!sawGraph || model.irVersion <= 0)
        return Error(ErrorKind::corrupt, "no graph or no IR version");
    return model;
}

} // namespace

// A linear search returning the first match; readNode refuses repeated names, so there is at most
// one. The pointer points into attributes and lasts only as long as that vector is unchanged.
const OnnxAttribute* OnnxNode::attribute(std::string_view wanted) const {
    for (const auto& a : attributes)
        if (a.name == wanted)
            return &a;
    return nullptr;
}

Result<OnnxModel> readOnnxModel(std::span<const std::uint8_t> bytes) {
    // An empty buffer gets its own error kind and skips the prefix below.
    if (bytes.empty())
        return Error(ErrorKind::empty, "the model file is empty");
    auto model = readModel(bytes);
    // Errors from the readers, unsupported ones included, are passed on with this prefix.
    if (!model)
        return std::move(model).error().prefixed("not an ONNX model: ");
    return model;
}

} // namespace ml
