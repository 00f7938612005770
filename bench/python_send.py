"""The same message built and sent with Python's standard library, for the send benchmark: an
HTML body with one inline picture per photo (multipart/related, referenced by cid:), sent with
smtplib over STARTTLS.

Usage: python_send.py --port N --cafile PEM PHOTO...
"""
import argparse
import email.message
import email.utils
import mimetypes
import os
import smtplib
import ssl


def build(photos):
    message = email.message.EmailMessage()
    message["From"] = "Ann Lee <ann@example.org>"
    message["To"] = "bob@example.net"
    message["Subject"] = "Benchmark"
    message["Message-ID"] = email.utils.make_msgid(domain="example.org")
    names = [os.path.basename(photo) for photo in photos]
    html = "<html><body>\r\n" + "".join(
        ' <img src="cid:%s">\r\n' % name for name in names) + "</body></html>\r\n"
    message.set_content(html, subtype="html")
    for photo, name in zip(photos, names):
        with open(photo, "rb") as file:
            data = file.read()
        maintype, subtype = (mimetypes.guess_type(name)[0] or "image/jpeg").split("/")
        message.add_related(data, maintype=maintype, subtype=subtype, cid="<%s>" % name,
                            filename=name, disposition="inline")
    return message


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--cafile", required=True)
    parser.add_argument("photos", nargs="+")
    args = parser.parse_args()
    message = build(args.photos)
    # The system's CAs and the test CA, as mailvane-send trusts them.
    context = ssl.create_default_context()
    context.load_verify_locations(cafile=args.cafile)
    with smtplib.SMTP("127.0.0.1", args.port) as client:
        client.starttls(context=context)
        client.send_message(message)


if __name__ == "__main__":
    main()
