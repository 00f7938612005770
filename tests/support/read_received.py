"""Reads a received message with Python's email package and prints what a test needs as JSON.

Usage: read_received.py MESSAGE.eml

Prints: the decoded headers that matter, the top-level content type, the HTML text, every picture
part (type, Content-ID, file name, disposition, SHA-256 of the decoded data), the cid: references
of the HTML that no part answers, and the parser's defects.
"""
import email
import email.policy
import hashlib
import json
import re
import sys


def main():
    with open(sys.argv[1], "rb") as file:
        message = email.message_from_binary_file(file, policy=email.policy.default)
    html = None
    images = []
    defects = [str(d) for d in message.defects]
    for part in message.walk():
        defects += [str(d) for d in part.defects]
        if part.is_multipart():
            continue
        if part.get_content_type() == "text/html":
            html = part.get_content()
        else:
            cid = part.get("Content-ID", "")
            images.append({
                "type": part.get_content_type(),
                "cid": cid.strip()[1:-1] if cid.strip().startswith("<") else cid.strip(),
                "filename": part.get_filename(),
                "disposition": part.get_content_disposition(),
                "sha256": hashlib.sha256(part.get_payload(decode=True)).hexdigest(),
            })
    known = {image["cid"] for image in images}
    references = re.findall(r'cid:([^"\'\s>]+)', html or "")
    summary = {
        "from": str(message["From"]),
        "to": str(message["To"]),
        "cc": str(message["Cc"]),
        "subject": str(message["Subject"]),
        "x_mailer": str(message["X-Mailer"]),
        "message_id": str(message["Message-ID"]),
        "top_type": message.get_content_type(),
        "html": html,
        "images": images,
        "references": references,
        "unresolved": [r for r in references if r not in known],
        "defects": defects,
    }
    json.dump(summary, sys.stdout)


if __name__ == "__main__":
    main()
