/*
 * Holds, as compile-time Latin-1 string views, the XML declaration text and the Office Open XML
 * namespace and relationship-type URIs of the Transitional schema.
 */
#pragma once

#include <QLatin1StringView>

namespace Lumio {

// Namespace and relationship-type names of Office Open XML (Transitional).
namespace OoxmlNames {

using namespace Qt::StringLiterals;

inline constexpr QLatin1StringView XmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"_L1;

// In SpreadsheetML this is the default namespace of the workbook, worksheet and styles parts.
inline constexpr QLatin1StringView SpreadsheetMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"_L1;
// This namespace carries the r: attributes, such as the r:id that ties an element to a
// relationship.
inline constexpr QLatin1StringView OfficeRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships"_L1;
// This namespace is for the .rels parts; ContentTypes is the namespace of [Content_Types].xml.
inline constexpr QLatin1StringView PackageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships"_L1;
inline constexpr QLatin1StringView ContentTypes = "http://schemas.openxmlformats.org/package/2006/content-types"_L1;

// These are the values for a Relationship element's Type attribute in a .rels part.
inline constexpr QLatin1StringView OfficeDocumentType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument"_L1;
inline constexpr QLatin1StringView ThemeType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme"_L1;
inline constexpr QLatin1StringView StylesType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles"_L1;
inline constexpr QLatin1StringView WorksheetType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet"_L1;
inline constexpr QLatin1StringView HyperlinkType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink"_L1;

} // namespace OoxmlNames

} // namespace Lumio
