"""Runs a program with a pseudo-terminal as its standard streams, as a user at a terminal would.

Usage: run_on_terminal.py PROGRAM [ARGUMENT...]

Everything the program writes to the terminal is copied to standard output; the exit status is
the program's.
"""
import os
import pty
import sys


def main():
    status = pty.spawn(sys.argv[1:])
    sys.exit(os.waitstatus_to_exitcode(status))


if __name__ == "__main__":
    main()
