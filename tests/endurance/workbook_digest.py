"""Prints a digest of every cell value of a workbook, or ERROR: and the reason when the
file does not open as one. The half-written test compares it with the two versions'."""
import hashlib
import sys

import openpyxl

try:
    book = openpyxl.load_workbook(sys.argv[1], read_only=True)
    digest = hashlib.sha256()
    for sheet in book.worksheets:
        for row in sheet.iter_rows(values_only=True):
            digest.update(repr(row).encode("utf-8"))
    print(digest.hexdigest())
except Exception as error:  # any failure to read is the finding itself
    print("ERROR:", type(error).__name__, error)
