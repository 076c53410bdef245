#pragma once

#include <string>
#include <vector>

#include "templates/template_model.h"

namespace velmora {

/// The parameter kinds of the wizard's list, in code order (UTF-8).
const std::vector<std::string>& paramKindNames();

/// The call columns a parameter can fill, in target-column code order (UTF-8).
const std::vector<std::string>& paramTargetNames();

/// Digit characters preset for a telephone-number parameter.
inline constexpr const char* kDefaultDigitChars = "P p F f * # ";

/// Captions over the three texts of a parameter, by its kind (UTF-8).
struct ParamCaptions {
    std::string offset;  ///< over the offset text
    std::string marker;  ///< over the marker text
    std::string value;   ///< over the value text

    friend bool operator==(const ParamCaptions&, const ParamCaptions&) = default;
};

/// The captions of a parameter kind's three texts.
ParamCaptions paramCaptions(ParamKind kind);

/// Whether a parameter of this kind may be added with these texts: a fixed parameter needs
/// an offset and a name, a variable one all three texts, a telephone number an offset or a
/// preceding marker.
bool paramComplete(const Numb_Param& param);

/// How a list entry is written: as added in the wizard, or as rebuilt from a stored template.
enum class EntryStyle { Added, Rebuilt };

/// The text of a parameter's entry in the wizard's list (UTF-8; the parameter's texts are
/// cp1251). A variable parameter lists its offset, length and marker, with blanks between
/// them when it was just added and run together when it comes from a stored template.
std::string paramListEntry(const Numb_Param& param, EntryStyle style);

}  // namespace velmora
