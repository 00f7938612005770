#pragma once

#include <QtGlobal>

namespace mv {

// The tag codes of template designs that name a photo fact: a group base plus the position in
// the group (1000 catalogue, 2000 file, 3000 EXIF, 4000 IPTC, 5000 combined). The EXIF and IPTC
// codes map to metadata keys in MetadataKeys.cpp; the others are named here.
namespace factcode {
inline constexpr quint16 kCatalogueFirst = 1001;
inline constexpr quint16 kDatabaseDescription = 1001;
inline constexpr quint16 kDatabaseDate = 1002;
inline constexpr quint16 kDatabaseRating = 1003;
inline constexpr quint16 kDatabaseAuthor = 1004;
inline constexpr quint16 kDatabaseCategories = 1005;
inline constexpr quint16 kDatabaseImportedTime = 1006;
inline constexpr quint16 kCatalogueLast = 1006;

inline constexpr quint16 kFileFirst = 2001;
inline constexpr quint16 kFileName = 2001;
inline constexpr quint16 kFileSize = 2002;
inline constexpr quint16 kFileCreatedTime = 2003;
inline constexpr quint16 kFileModifiedTime = 2004;
inline constexpr quint16 kFileType = 2005;
inline constexpr quint16 kFileWidth = 2006;
inline constexpr quint16 kFileHeight = 2007;
inline constexpr quint16 kFileDPI = 2008;
inline constexpr quint16 kFileLast = 2008;

inline constexpr quint16 kComplexBasic = 5001;
inline constexpr quint16 kLocation = 5002; // city, region, country: those that are known
} // namespace factcode

} // namespace mv
