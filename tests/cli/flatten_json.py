"""Prints a JSON file (or its first line that is an object) as sorted key=value lines.

Nested keys are joined with dots. In a list of objects that have a "name", each object is keyed
by its name and the list also gives <key>.names, the names in order (unquoted); other lists are keyed by
position. Values are printed as JSON. A file that is not valid JSON exits with status 1.
"""
import json
import sys


def flatten(value, key, out):
    if isinstance(value, dict):
        for k, v in value.items():
            flatten(v, f"{key}.{k}" if key else k, out)
    elif isinstance(value, list) and all(isinstance(v, dict) and "name" in v for v in value) and value:
        out[f"{key}.names"] = ",".join(v["name"] for v in value)
        for v in value:
            flatten(v, f"{key}.{v['name']}", out)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            flatten(v, f"{key}.{i}", out)
    else:
        out[key] = json.dumps(value)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        data = json.load(f)
    out = {}
    flatten(data, "", out)
    for k in sorted(out):
        print(f"{k}={out[k]}")


if __name__ == "__main__":
    main()
