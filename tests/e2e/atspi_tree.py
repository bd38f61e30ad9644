#!/usr/bin/python3
"""Finds DuneKite through AT-SPI, as a screen reader would, prints its window's tree (one
line per object: depth, role, name, description) and presses "Sprite View".

  atspi_tree.py <process id>

Waits up to 20 s for the application to register. Exits 1 when it is not found, when
"Sprite View" is no push button with a press action, or when the press fails.
"""
import sys
import time

import pyatspi


def fail(message):
    print(f"atspi_tree.py: {message}", file=sys.stderr)
    sys.exit(1)


def find_application(pid, timeout_seconds=20):
    deadline = time.monotonic() + timeout_seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is not None and application.get_process_id() == pid:
                if application.childCount > 0:
                    return application
        time.sleep(0.1)
    fail(f"no application with process id {pid} on the accessibility bus")


def walk(accessible, depth, found):
    role = accessible.getRoleName()
    name = accessible.name or ""
    description = accessible.description or ""
    line = f"{'  ' * depth}{role}: \"{name}\""
    if description:
        line += f" ({description})"
    print(line)
    found.append((role, name, accessible))
    # The lists' rows come and go with the folder shown; a few say enough of them.
    for index, child in enumerate(accessible):
        if child is None:
            continue
        if index >= 3 and child.getRoleName() in ("list item", "table cell"):
            print(f"{'  ' * (depth + 1)}... {accessible.childCount - 3} more rows")
            break
        walk(child, depth + 1, found)


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    for index, name in enumerate(names):
        if name.lower() in ("press", "click"):
            if not action.doAction(index):
                fail(f'the press action of "{accessible.name}" failed')
            return name
    fail(f'"{accessible.name}" has no press action, only {names}')


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    application = find_application(int(sys.argv[1]))
    found = []
    for window in application:
        walk(window, 0, found)
    buttons = [name for role, name, _ in found if role == "push button"]
    expected = ["Sprite View", "BG Mapper", "Save Dir", "Tile Viewer", "Help", "About"]
    if sorted(buttons) != sorted(expected):
        fail(f"the push buttons are {buttons}, expected {expected}")
    sprite_view = next(a for role, name, a in found if role == "push button" and name == "Sprite View")
    print(f'pressing "Sprite View" ({press(sprite_view)})')


if __name__ == "__main__":
    main()
