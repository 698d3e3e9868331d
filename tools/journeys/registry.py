"""The journeys by name, in the order they run."""

import collections

Entry = collections.namedtuple("Entry", "function doc")
JOURNEYS = collections.OrderedDict()


def journey(name):
    def register(function):
        JOURNEYS[name] = Entry(function, (function.__doc__ or "").strip().split("\n")[0])
        return function

    return register
