"""Writes scene files the way people read them: JSON with short lists and
small objects kept on one line."""

import json


def dump(value, indent=0):
    pad = "  " * indent
    flat = json.dumps(value)
    if not isinstance(value, (dict, list)) or len(flat) + len(pad) <= 100:
        return flat
    if isinstance(value, list):
        inner = ",\n".join(pad + "  " + dump(v, indent + 1) for v in value)
        return "[\n" + inner + "\n" + pad + "]"
    inner = ",\n".join(f'{pad}  {json.dumps(k)}: {dump(v, indent + 1)}' for k, v in value.items())
    return "{\n" + inner + "\n" + pad + "}"
