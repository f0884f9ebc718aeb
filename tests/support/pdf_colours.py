#!/usr/bin/python3
"""Prints the fill and stroke colours that a PDF's streams set, one "r g b" a line.

Each stream is cut by its /Length (a number, or a reference to the object that holds
it), never by looking for "endstream": a compressed stream may well end in a carriage
return or a line feed of its own, and cutting at the line end before "endstream" would
lose it. A stream whose filter is FlateDecode and that does not inflate is an error, not
a stream without colours.
"""
import re
import sys
import zlib

data = open(sys.argv[1], 'rb').read()
starts = {int(m.group(1)): m.end() for m in re.finditer(rb'(?:^|[\r\n])(\d+) 0 obj\b', data)}


def length_of(dictionary):
    m = re.search(rb'/Length\s+(\d+)(?:\s+(\d+)\s+R)?', dictionary)
    if not m:
        raise SystemExit('a stream without /Length')
    if m.group(2) is None:
        return int(m.group(1))
    held = re.match(rb'\s*(\d+)', data[starts[int(m.group(1))]:])
    return int(held.group(1))


found = set()
at = 0
while True:
    m = re.compile(rb'(?<!end)stream(\r\n|\n)').search(data, at)
    if not m:
        break
    # The stream's dictionary: from its object's start to the keyword.
    obj = max((s for s in starts.values() if s < m.start()), default=0)
    dictionary = data[obj:m.start()]
    length = length_of(dictionary)
    body = data[m.end():m.end() + length]
    at = m.end() + length
    if b'/FlateDecode' in dictionary:
        body = zlib.decompress(body)
    for c in re.findall(rb'([0-9.]+ [0-9.]+ [0-9.]+) (?:rg|RG|scn|SCN)\b', body):
        found.add(' '.join('%.2f' % float(x) for x in c.split()))
print('\n'.join(sorted(found)))
