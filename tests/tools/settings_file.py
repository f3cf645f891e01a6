"""The settings file as the end-to-end tests of every front end write and expect it: one line
per setting, in the order of the settings table (shell/settings.h), each ended by CR LF."""

# The settings in the order of their lines, with the values of a new file.
NEW_FILE = (("delay", 1), ("computer_off", 0), ("any_line", 0))


def settings_file(**values):
    """The bytes of a settings file: each setting named holds its value (a number, or the text
    of its line for a damaged file), the others a new file's value."""
    unknown = set(values) - {name for name, _ in NEW_FILE}
    if unknown:
        raise ValueError("no such setting: " + ", ".join(sorted(unknown)))
    return b"".join(b"%s\r\n" % str(values.get(name, new)).encode() for name, new in NEW_FILE)
