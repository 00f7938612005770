#pragma once

#include <QtGlobal>

namespace mv {

// The tag codes of template designs that name a photo fact: a group base plus the position in
// the group (1000 catalogue, 2000 file, 3000 EXIF, 4000 IPTC, 5000 combined). The EXIF and IPTC
// codes map to metadata keys in MetadataKeys.cpp; the others are named here.
namespace factcode {
inline constexpr quint16 CatalogueFirst = 1001;
inline constexpr quint16 DatabaseDescription = 1001;
inline constexpr quint16 DatabaseDate = 1002;
inline constexpr quint16 DatabaseRating = 1003;
inline constexpr quint16 DatabaseAuthor = 1004;
inline constexpr quint16 DatabaseCategories = 1005;
inline constexpr quint16 DatabaseImportedTime = 1006;
inline constexpr quint16 CatalogueLast = 1006;

inline constexpr quint16 FileFirst = 2001;
inline constexpr quint16 FileName = 2001;
inline constexpr quint16 FileSize = 2002;
inline constexpr quint16 FileCreatedTime = 2003;
inline constexpr quint16 FileModifiedTime = 2004;
inline constexpr quint16 FileType = 2005;
inline constexpr quint16 FileWidth = 2006;
inline constexpr quint16 FileHeight = 2007;
inline constexpr quint16 FileDPI = 2008;
inline constexpr quint16 FileLast = 2008;

inline constexpr quint16 ComplexBasic = 5001;
inline constexpr quint16 Location = 5002; // city, region, country: those that are known
} // namespace factcode

} // namespace mv
