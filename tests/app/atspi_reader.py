#!/usr/bin/python3
"""Reads one program's accessible objects off the desktop's accessibility bus
(AT-SPI), as a screen reader does, for accessibility_bus_test.

Commands, one a line on standard input; each answer is one JSON line:
  dump    every object of the program: role, name, description, text, the text
          read from its second character to before its last ("inner"), its
          numeric value, states, screen extents and children (indices into
          the list)
  listen  starts recording events; answers once listening
  events  the events recorded since "listen", after the bus has gone quiet
  settext NAME<TAB>TEXT
          sets the text of the object named NAME through its editable text,
          as dictation or voice control does; answers whether it has one
"""
import json
import sys
import time

import pyatspi
from gi.repository import GLib

pid = int(sys.argv[1])
events = []


def program():
    # The program registers with the bus as its window shows; give it a moment.
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.05)
    raise SystemExit("the program is not on the accessibility bus")


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


def inner_text_of(node):
    # A range that neither starts at 0 nor runs to the end.
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(1, text.characterCount - 1) if text.characterCount > 2 else None


def value_of(node):
    try:
        return node.queryValue().currentValue
    except NotImplementedError:
        return None


def extents_of(node):
    try:
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except NotImplementedError:
        return None
    return [e.x, e.y, e.width, e.height]


def dump():
    nodes = []

    def visit(node, depth):
        index = len(nodes)
        entry = {
            "role": node.getRoleName(),
            "name": node.name,
            "description": node.description,
            "text": text_of(node),
            "inner": inner_text_of(node),
            "value": value_of(node),
            "states": sorted(pyatspi.stateToString(s) for s in node.getState().getStates()),
            "extents": extents_of(node),
            "children": [],
        }
        nodes.append(entry)
        if depth < 40:
            for i in range(node.childCount):
                child = node.getChildAtIndex(i)
                if child is not None:
                    entry["children"].append(visit(child, depth + 1))
        return index

    visit(app, 0)
    return nodes


def record(event):
    source = event.source
    try:
        events.append({"type": event.type, "role": source.getRoleName(), "name": source.name,
                       "detail": event.detail1, "data": event.any_data if isinstance(event.any_data, str) else None})
    except GLib.Error:
        pass  # gone before it could be read, as when the program closes a window


def named(node, name, depth=0):
    if node.name == name:
        return node
    for i in range(node.childCount if depth < 40 else 0):
        child = node.getChildAtIndex(i)
        found = named(child, name, depth + 1) if child is not None else None
        if found is not None:
            return found
    return None


def set_text(name, text):
    node = named(app, name)
    try:
        editable = node.queryEditableText() if node is not None else None
    except NotImplementedError:
        editable = None
    return editable is not None and bool(editable.setTextContents(text))


def pump(quiet_seconds):
    context = GLib.MainContext.default()
    quiet_since = time.monotonic()
    while time.monotonic() - quiet_since < quiet_seconds:
        if context.iteration(False):
            quiet_since = time.monotonic()
        else:
            time.sleep(0.01)


app = program()
for line in sys.stdin:
    command = line.strip()
    if command == "dump":
        answer = dump()
    elif command == "listen":
        events.clear()
        # What a screen reader listens to; Qt sends only the kinds someone listens to.
        pyatspi.Registry.registerEventListener(record, "object:state-changed", "object:property-change",
                                               "object:property-change:accessible-value", "object:value-changed",
                                               "object:selection-changed", "object:text-changed",
                                               "object:text-caret-moved", "object:text-selection-changed", "focus:")
        pump(0.2)
        answer = "listening"
    elif command.startswith("settext "):
        name, text = command[len("settext "):].split("\t", 1)
        answer = set_text(name, text)
    elif command == "events":
        pump(0.5)
        answer = list(events)
    else:
        raise SystemExit("unknown command " + command)
    print(json.dumps(answer), flush=True)
