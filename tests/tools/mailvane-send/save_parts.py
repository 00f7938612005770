"""Saves the decoded picture parts of a message, for a test to look at the pictures themselves.

Usage: save_parts.py MESSAGE.eml FOLDER

Writes each part that is not the HTML text to FOLDER under its file name (as Python's email
package reads it) and prints the names, one a line, in message order.
"""
import email
import email.policy
import os
import sys


def main():
    with open(sys.argv[1], "rb") as file:
        message = email.message_from_binary_file(file, policy=email.policy.default)
    for part in message.walk():
        if part.is_multipart() or part.get_content_type() == "text/html":
            continue
        name = part.get_filename()
        with open(os.path.join(sys.argv[2], name), "wb") as out:
            out.write(part.get_payload(decode=True))
        print(name)


if __name__ == "__main__":
    main()
