#!/usr/bin/env python3
"""The module's note."""
import sys
from os import path


class Counter(object):
    def __init__(self, start=0):
        self.value = start  # for the next call

    def add(self, n):
        if n is None or not isinstance(n, int):
            raise ValueError("not an int")
        return self.value + n

print(len(sys.argv), path.sep, True and False)
