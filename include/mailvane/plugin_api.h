/*
 * Mailvane plug-in interface.
 *
 * Everything that crosses the boundary between a host application and the Mailvane plug-in
 * (Mailvane.so) is declared here, in plain C, so that host and plug-in need not share a
 * compiler, a C++ runtime or object layouts.
 *
 * Two directions:
 *   1. The plug-in exports three functions (section "Plug-in exports"). The host loads the
 *      plug-in with dlopen() and looks them up with dlsym(). All three are REQUIRED.
 *   2. The host exports up to thirteen functions (section "Host functions") with C linkage,
 *      from the module whose handle it passes to execute_plugin2(). The plug-in looks them up
 *      with dlsym() on that handle; a name that is not found is treated as missing.
 *      Six are REQUIRED for a run; seven are OPTIONAL, and the plug-in checks each OPTIONAL
 *      function for NULL before every use (never calling a missing one).
 *
 * Threads: every call is made on the host's user-interface thread.
 * Exceptions: no C++ exception ever crosses the boundary, in either direction. Host functions
 * must not throw; the plug-in catches everything at its entry points.
 * Text: zero-terminated UTF-8 (file paths are passed as the bytes the file system uses).
 * Ownership: each struct below says who owns what. Memory is never freed across the boundary.
 */
#ifndef MAILVANE_PLUGIN_API_H
#define MAILVANE_PLUGIN_API_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Version of this interface. A struct's first member is its size, so that a later version can
 * add members at the end and a reader can tell which members the writer knew. */
#define MV_PLUGIN_API_VERSION 1

/* A buffer the host fills with a path: 261 bytes (260 characters and the terminating zero). */
#define MV_PATH_BUFFER_SIZE 261

/* ---------------------------------------------------------------------------------------------
 * Shared records
 * ------------------------------------------------------------------------------------------- */

#pragma pack(push, 1)
/* The host's record of one photo: 15 bytes, owned by the host, valid until execute_plugin2()
 * returns. The plug-in reads id and position and copies the opaque bytes unchanged into
 * one-item lists it hands back to the host. */
typedef struct HostItemRecord
{
    int32_t id;       /* offset 0: item identifier */
    int32_t position; /* offset 4: index of this record in the IdList, from 0 */
    int32_t opaque1;  /* offset 8 */
    int16_t opaque2;  /* offset 12 */
    int8_t opaque3;   /* offset 14 */
} HostItemRecord;

/* Filled in place by get_plugin_info2() in zero-filled memory that the host owns.
 * Texts are single-byte characters without a terminating zero: the zero fill ends them. */
#define MV_PLUGIN_INFO_CAPTION_SIZE 121
#define MV_PLUGIN_INFO_DESCRIPTION_OFFSET 133
typedef struct PluginInfoRecord
{
    int32_t version;                           /* offset 0: written as 1 */
    int32_t reserved1;                         /* offset 4: written as -1 */
    int32_t reserved2;                         /* offset 8: written as -1 */
    char caption[MV_PLUGIN_INFO_CAPTION_SIZE]; /* offset 12 to 132 */
    char description[64];                      /* offset 133: the host fixes the length;
                                                  29 characters are written */
} PluginInfoRecord;

/* The two 16-byte blocks of _ApplyQuickFilter, as the plug-in fills them. */
typedef struct MvQuickFilterBlock /* block A */
{
    uint8_t filter;       /* offset 0: 0, no filter (the picture as it is) */
    uint8_t reserved[15]; /* zero */
} MvQuickFilterBlock;
typedef struct MvQuickSaveBlock /* block B */
{
    uint8_t format;      /* offset 0: 1, JPEG */
    uint8_t reserved[3]; /* zero */
    int32_t option;      /* offset 4: 3; the reference host does not read it */
    int32_t quality;     /* offset 8: JPEG quality 0 to 100, the scale of _CopyListToTemp; 100 */
    int32_t reserved2;   /* offset 12: zero */
} MvQuickSaveBlock;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(MvQuickFilterBlock) == 16, "block A is 16 bytes");
static_assert(sizeof(MvQuickSaveBlock) == 16, "block B is 16 bytes");
static_assert(offsetof(MvQuickSaveBlock, quality) == 8, "quality at offset 8");
static_assert(sizeof(HostItemRecord) == 15, "HostItemRecord is 15 bytes");
static_assert(offsetof(PluginInfoRecord, caption) == 12, "caption at offset 12");
static_assert(offsetof(PluginInfoRecord, description) == 133, "description at offset 133");
#endif

/* A list of item record pointers, owned by the plug-in. The host fills it through add();
 * the records it adds stay owned by the host. The plug-in passes lists it built itself
 * (for example a one-item list) the same way, and the host reads them through count()/at(). */
typedef struct MvItemList
{
    uint32_t size; /* sizeof(MvItemList) */
    void* context; /* the plug-in's; the host never touches it */
    void (*add)(struct MvItemList* self, const HostItemRecord* item);
    int32_t (*count)(const struct MvItemList* self);
    const HostItemRecord* (*at)(const struct MvItemList* self, int32_t index);
} MvItemList;

/* A list of texts, owned by the plug-in. add() copies the text; at() returns a pointer that
 * stays valid until the list changes or the call that received the list returns. */
typedef struct MvStringList
{
    uint32_t size; /* sizeof(MvStringList) */
    void* context;
    void (*add)(struct MvStringList* self, const char* text);
    int32_t (*count)(const struct MvStringList* self);
    const char* (*at)(const struct MvStringList* self, int32_t index);
} MvStringList;

/* Pixel formats of MvBitmap. */
#define MV_BITMAP_RGB24 1  /* 3 bytes a pixel: red, green, blue */
#define MV_BITMAP_ARGB32 2 /* 4 bytes a pixel, native-endian 0xAARRGGBB (QImage::Format_ARGB32) */

/* A bitmap. When the plug-in hands one to the host to fill (_GetThumbnailByID), the host calls
 * assign(), which copies the pixels; the bitmap and its pixels stay the plug-in's. When the
 * plug-in hands one to the host to read (_ResizeCompressBitmap), width, height, stride, format
 * and pixels describe the picture, owned by the plug-in for the duration of the call. */
typedef struct MvBitmap
{
    uint32_t size; /* sizeof(MvBitmap) */
    void* context;
    int32_t width;
    int32_t height;
    int32_t stride; /* bytes from the start of one row to the next; rows run top to bottom */
    int32_t format; /* MV_BITMAP_* */
    const uint8_t* pixels;
    void (*assign)(struct MvBitmap* self, int32_t width, int32_t height, int32_t stride,
                   int32_t format, const uint8_t* pixels);
} MvBitmap;

/* Progress of _CopyListToTemp, called by the host on the thread that called _CopyListToTemp,
 * at least every 50 ms while it works. context: the value the plug-in passed with the handler.
 * position: 0 to item count x 100, never going down (each item counts 0 to 100 as it
 * advances). reserved: NULL. cancel: the host's one-byte flag; the plug-in sets it to 1 to ask
 * the host to stop, else to 0. The handler may process the window system's pending events. */
typedef void (*CopyProgressHandler)(void* context, int32_t position, void* reserved,
                                    uint8_t* cancel);

/* An error that escaped one of the plug-in's event handlers. */
typedef struct MvErrorInfo
{
    uint32_t size;         /* sizeof(MvErrorInfo) */
    const char* className; /* the error's type, e.g. "ECryptErrror" or "std::runtime_error" */
    const char* message;   /* its message text */
} MvErrorInfo;

/* ---------------------------------------------------------------------------------------------
 * Plug-in exports (all REQUIRED)
 * ------------------------------------------------------------------------------------------- */

/* Writes the info record: 1, -1, -1, the caption and the description; nothing else. */
void get_plugin_info2(PluginInfoRecord* record);
typedef void (*get_plugin_info2_fn)(PluginInfoRecord* record);

/* Writes 1 into *value, the caption (35 characters) and the description (60 characters) into
 * zero-filled buffers of at least 36 and 61 bytes, without terminating zeros. */
void get_plugin_info(char* caption, char* description, int32_t* value);
typedef void (*get_plugin_info_fn)(char* caption, char* description, int32_t* value);

/* One run of the plug-in: opens the composer modally and returns when it closes.
 * hostModule: the handle whose symbols are the host functions below; the host's own dlopen(NULL,
 * RTLD_NOW) handle does. NULL means no host. hostWindow: a native window id of the host's main
 * window (an X11 window id, or the value of QWidget::winId()), 0 when there is none.
 * Always returns 1. */
uint8_t execute_plugin2(void* hostModule, uintptr_t hostWindow);
typedef uint8_t (*execute_plugin2_fn)(void* hostModule, uintptr_t hostWindow);

/* ---------------------------------------------------------------------------------------------
 * Host functions, looked up by these exact names
 * ------------------------------------------------------------------------------------------- */

/* REQUIRED. Tells the host the composer's native window id. */
typedef void (*MvRegisterPlugInFn)(uintptr_t composerWindow);
/* REQUIRED. Adds one record per item the host offers, in strip order. Returns 0 on failure. */
typedef uint8_t (*MvGetIDListFn)(MvItemList* list);
/* REQUIRED. Adds one record per item selected in the host. Returns 0 on failure. */
typedef uint8_t (*MvGetSelItemsListFn)(MvItemList* list);
/* REQUIRED. Assigns the item's thumbnail, upright and scaled to fit cellSize x cellSize, to
 * the bitmap. An item that cannot be read gets none: assign() is not called.
 * Without a ready handler (_SetThumbnailReadyHandler) the call returns once the thumbnail is
 * assigned; for a photo without an embedded EXIF thumbnail or a thumbnail in the freedesktop
 * cache that means decoding it, tens of milliseconds for a camera photo. With a handler set it
 * never waits for a decoding: when the thumbnail is not at hand it returns without calling
 * assign(), has the thumbnail made in the background (on all cores) and calls the handler for
 * this id and cellSize once asking again gives the final answer (the thumbnail, or none for an
 * unreadable photo). Either way the host also prepares the items that follow in the IdList. */
typedef void (*MvGetThumbnailByIDFn)(int32_t id, int32_t cellSize, MvBitmap* bitmap);
/* REQUIRED. Writes the item's full file path, zero-terminated, into buffer (bufferSize bytes). */
typedef void (*MvGetImagePathByIDFn)(int32_t id, char* buffer, int32_t bufferSize);
/* REQUIRED. Writes one file per item of items into folder, upright, scaled to fit width x
 * height (never enlarged) and recompressed as JPEG at quality qualityTimes10 (0 to 100: the
 * resize dialog's quality level 0 to 10, times 10), keeping the photo's EXIF, IPTC and XMP data
 * except where it was taken (the EXIF GPS directory, XMP's exif:GPS properties; a host that
 * predates _CopyListToTemp2 may keep them), and adds each full path to outPaths in item order; a
 * file already in the folder is never overwritten. Several items are processed at once; progress
 * (with progressContext) is called as described at CopyProgressHandler, and when the cancel flag
 * comes back as 1 the host stops as soon as it can: outPaths then holds the paths of the leading
 * items that were handled. A failed item keeps its place in outPaths (with the path of a file that
 * does not exist). Returns 0 when any item failed or the copy was cancelled. */
typedef uint8_t (*MvCopyListToTempFn)(const MvItemList* items, const char* folder, int32_t width,
                                      int32_t height, int32_t qualityTimes10,
                                      CopyProgressHandler progress, void* progressContext,
                                      MvStringList* outPaths);
/* Flags of _CopyListToTemp2. */
#define MV_COPY_KEEP_LOCATION 1 /* keep the GPS position in the copies */
/* OPTIONAL: check for NULL; when it is missing the plug-in calls _CopyListToTemp (whose copies
 * from an older host keep everything, the position too).
 * _CopyListToTemp with flags: MV_COPY_KEEP_LOCATION keeps where each photo was taken; other bits
 * are zero and ignored. _CopyListToTemp is this with flags 0. */
typedef uint8_t (*MvCopyListToTemp2Fn)(const MvItemList* items, const char* folder, int32_t width,
                                       int32_t height, int32_t qualityTimes10,
                                       CopyProgressHandler progress, void* progressContext,
                                       MvStringList* outPaths, uint32_t flags);
/* OPTIONAL, never called: kept for the complete table. */
typedef uint8_t (*MvGetImageInfoByIDFn)(int32_t id, void* info);
/* OPTIONAL: check for NULL; when it is missing the plug-in tells the user "This host cannot
 * convert pictures." and leaves the photo out.
 * Writes the item's photo (JPEG, PNG, TIFF, BMP, WebP or GIF: the first frame) as a JPEG file
 * at destination, after the filter of the two 16-byte blocks (MvQuickFilterBlock and
 * MvQuickSaveBlock, above). The pixels are turned upright by the photo's EXIF orientation;
 * EXIF (orientation 1, the GPS position too: this converts a photo sent as is), IPTC, XMP and
 * the colour profile are kept. Quality: block B's quality,
 * 0 to 100 like _CopyListToTemp. Returns when the file is written (about a second for a large
 * photo). The file appears complete or not at all: on failure (an unreadable photo, an unknown
 * filter or format, NULL blocks) nothing is written and an earlier file at destination stays as
 * it was. */
typedef void (*MvApplyQuickFilterFn)(int32_t id, const uint8_t* blockA, const uint8_t* blockB,
                                     const char* destination);
/* OPTIONAL. Reports an error that escaped one of the plug-in's event handlers.
 * pluginModule: the plug-in's own dlopen handle. sender: the object name of the widget or object
 * whose handler failed (may be empty). stackTrace: one entry per frame, innermost first. */
typedef void (*MvHookExceptionFn)(void* pluginModule, const char* sender, const MvErrorInfo* error,
                                  const MvStringList* stackTrace);
/* OPTIONAL. Adds one line per tag code, in the order of codes (codeCount entries). */
typedef void (*MvGetCustomInfoFn)(int32_t id, const uint16_t* codes, int32_t codeCount,
                                  MvStringList* lines);
/* OPTIONAL: check for NULL; when it is missing the plug-in tells the user "This host cannot
 * convert pictures." and inserts nothing.
 * Writes the bitmap (MV_BITMAP_RGB24 or MV_BITMAP_ARGB32, transparent parts on white) as a
 * JPEG file into folder, scaled to fit width x height (never enlarged; a width or height of 0
 * or less keeps the bitmap's own size) at JPEG quality 0 to 100 (the scale of _CopyListToTemp:
 * the resize dialog's quality level times 10; 100 for a picture pasted "As is").
 * flags: 1 (JPEG, the only format). The file is named baseName + ".jpg" ("Clipboard.jpg"), or
 * baseName + "-2.jpg", "-3.jpg", ... when that is taken: a file already in the folder is never
 * overwritten. baseName is a plain file name (no "/"). Its full path goes into resultPath
 * (MV_PATH_BUFFER_SIZE bytes, zero-terminated); on failure resultPath holds an empty text and
 * nothing is written. */
typedef void (*MvResizeCompressBitmapFn)(const MvBitmap* bitmap, int32_t width, int32_t height,
                                         int32_t quality, int32_t flags, const char* folder,
                                         const char* baseName, char* resultPath);
/* Called by the host on the user-interface thread, from its event loop (which may run inside a
 * host function that processes events, such as _CopyListToTemp), when the thumbnail of id at
 * cellSize can be had from _GetThumbnailByID without waiting. It should only mark the row for
 * repainting. */
typedef void (*MvThumbnailReadyHandler)(void* context, int32_t id, int32_t cellSize);
/* OPTIONAL: check for NULL; without it _GetThumbnailByID waits for each thumbnail.
 * Sets the handler that makes _GetThumbnailByID answer without waiting (see there). NULL
 * restores waiting, and the old handler is never called after that: the plug-in clears it
 * before context becomes invalid (before the composer is destroyed).
 * A strip that sets one paints a cell whose bitmap came back empty as empty, keeps no cache
 * entry for it (or drops the entry when the handler names its id), and when the handler names
 * an id whose row is on screen, repaints that row, which asks again. */
typedef void (*MvSetThumbnailReadyHandlerFn)(MvThumbnailReadyHandler handler, void* context);

#ifdef __cplusplus
}
#endif

#endif /* MAILVANE_PLUGIN_API_H */
