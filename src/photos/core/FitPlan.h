#pragma once

#include <QList>
#include <QSize>
#include <QString>

namespace mv {

// Making a message fit a server's limit by sending its photos smaller: which photo goes at what
// size and JPEG quality. No pictures are touched here; the plan is estimated from the files' sizes
// and pixels, carried out by the caller (the host's scaling service, or the image library in
// mailvane-send), and checked against the message it builds (a plan is an estimate: when the
// built message is still over, plan again with what it came to).

// A placed photo as it would be sent now.
struct FitPhoto
{
    QString file;
    QSize pixels;     // as stored (not turned upright); empty when unknown
    qint64 bytes = 0; // the file
};

// What to make of one photo. An unchanged photo is not listed.
struct FitStep
{
    QString file;
    int longEdge = 0; // the scaled copy's longer side, in pixels
    int quality = 0;  // JPEG quality, 0 to 100
    qint64 estimatedBytes = 0;
};

struct FitPlan
{
    bool fits = false;             // the estimate is within the limit
    QList<FitStep> steps;          // in the order of the photos
    qint64 estimatedWireBytes = 0; // the whole message as sent, estimated
};

// The bytes a file takes in the message as sent: base64, 76 characters and CR LF a line.
qint64 wireBytes(qint64 fileBytes);

// The estimated file size of a photo scaled to fit longEdge pixels at that JPEG quality: the
// bytes a pixel takes at that quality for camera photos, never more than the photo's own bytes
// a pixel.
qint64 estimateScaledBytes(const FitPhoto& photo, int longEdge, int quality);

// The longer sides a photo is stepped down through, largest first, and the qualities tried once
// every photo is at the smallest side.
const QList<int>& fitLongEdges();
const QList<int>& fitQualities();

// Plans photos for a limit of limitBytes for the whole message as sent (SIZE counts the message
// as sent), of which otherWireBytes are not photos (the text, the design's pictures, the header
// and MIME lines). The photo whose estimate is largest is stepped down first, one long edge at a
// time, at the first quality; once every photo is at the smallest long edge, the quality goes
// down, for all alike, step by step. A margin of 3 % of the limit is kept for the estimate's
// error. When even the smallest and lowest do not fit, fits is false and the plan is that
// smallest one.
FitPlan planToFit(const QList<FitPhoto>& photos, qint64 otherWireBytes, qint64 limitBytes);

} // namespace mv
