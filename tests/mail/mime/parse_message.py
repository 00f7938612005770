"""Reads a message with Python's email package and prints what a mail program would see, as JSON.

Used by the MIME tests as an independent parser: the C++ side compares the summary with what it
put in. Usage: parse_message.py MESSAGE_FILE
"""
import hashlib
import json
import re
import sys
from email import message_from_bytes, policy


def main(path):
    with open(path, "rb") as f:
        raw = f.read()
    msg = message_from_bytes(raw, policy=policy.default)
    summary = {
        "defects": [type(d).__name__ for d in msg.defects],
        "subject": str(msg["subject"]) if msg["subject"] is not None else None,
        "from": [[a.display_name, a.addr_spec] for a in msg["from"].addresses] if msg["from"] else [],
        "to": [[a.display_name, a.addr_spec] for a in msg["to"].addresses] if msg["to"] else [],
        "cc": [[a.display_name, a.addr_spec] for a in msg["cc"].addresses] if msg["cc"] else [],
        "headerNames": list(msg.keys()),
        "messageId": str(msg["message-id"]) if msg["message-id"] else None,
        "contentType": msg.get_content_type(),
        "rootType": msg.get_param("type"),
        "parts": [],
        "html": None,
        "cids": [],
        "unresolved": [],
    }
    parts = list(msg.iter_parts()) if msg.is_multipart() else [msg]
    for part in parts:
        summary["defects"] += [type(d).__name__ for d in part.defects]
        entry = {
            "contentType": part.get_content_type(),
            "charset": part.get_content_charset(),
            "disposition": part.get_content_disposition(),
            "filename": part.get_filename(),
            "name": part.get_param("name"),
            "contentId": str(part["content-id"]) if part["content-id"] else None,
        }
        if part.get_content_maintype() == "text":
            summary["html"] = part.get_content()
        else:
            data = part.get_payload(decode=True)
            entry["sha256"] = hashlib.sha256(data).hexdigest()
            entry["size"] = len(data)
        summary["parts"].append(entry)
    ids = {p["contentId"] for p in summary["parts"] if p["contentId"]}
    if summary["html"] is not None:
        summary["cids"] = re.findall(r'cid:([^"\'\s>]+)', summary["html"])
        summary["unresolved"] = [c for c in summary["cids"] if "<%s>" % c not in ids]
    json.dump(summary, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
