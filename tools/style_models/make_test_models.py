#!/usr/bin/python3
"""Writes the small ONNX files the runtime's tests load: one that works and one for
each way a model file can be wrong.

Usage: make_test_models.py --out <folder>
"""

import argparse
import os

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper


def model(nodes, inputs, outputs, initializers=(), opset=13):
    graph = helper.make_graph(nodes, "test", inputs, outputs, list(initializers))
    m = helper.make_model(graph, producer_name="velmora-test-models",
                          opset_imports=[helper.make_opsetid("", opset)])
    m.ir_version = 7
    return m


def picture(name, channels=3, height=32, width=32):
    return helper.make_tensor_value_info(name, TensorProto.FLOAT, [1, channels, height, width])


def constant(name, value):
    return numpy_helper.from_array(np.asarray(value, dtype=np.float32), name)


def invert(input_name="in", output_name="out", **picture_size):
    """255 - x, per channel: shows whether colours go in and out in the right order."""
    weight = constant("w", -np.eye(3, dtype=np.float32).reshape(3, 3, 1, 1))
    bias = constant("b", [255.0, 255.0, 255.0])
    node = helper.make_node("Conv", [input_name, "w", "b"], [output_name], kernel_shape=[1, 1])
    return [node], [picture(input_name, **picture_size)], [picture(output_name, **picture_size)], \
        [weight, bias]


def scaled_by(value):
    """x * value: NaN or infinity in, NaN or infinity out."""
    node = helper.make_node("Mul", ["in", "k"], ["out"])
    return model([node], [picture("in")], [picture("out")], [constant("k", [value])])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    files = {
        "Invert": model(*invert()),
        "InvertWide": model(*invert(height=16, width=48)),
        "NanOutput": scaled_by(float("nan")),
        "InfiniteOutput": model(
            [helper.make_node("Mul", ["in", "k"], ["big"]), helper.make_node("Mul", ["big", "k"], ["out"])],
            [picture("in")], [picture("out")], [constant("k", [3e38])]),
        "OneChannelInput": model(
            [helper.make_node("Concat", ["in", "in", "in"], ["out"], axis=1)],
            [picture("in", channels=1)], [picture("out")]),
        "TwoOutputs": model(
            [helper.make_node("Relu", ["in"], ["out"]), helper.make_node("Sigmoid", ["in"], ["other"])],
            [picture("in")], [picture("out"), picture("other")]),
        "NewerOpset": model(*invert(), opset=18),
        "HugeTensors": model(*invert(height=16384, width=16384)),
        "UnsupportedOperator": model(
            [helper.make_node("Tile", ["in", "reps"], ["out"])], [picture("in")], [picture("out")],
            [numpy_helper.from_array(np.array([1, 1, 1, 1], dtype=np.int64), "reps")]),
    }
    for name, m in files.items():
        with open(os.path.join(args.out, name + ".mlmodel"), "wb") as f:
            f.write(m.SerializeToString())


if __name__ == "__main__":
    main()
