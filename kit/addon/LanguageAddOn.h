// The entry points of a language add-on: their function types and symbol names.
#ifndef _LANGUAGE_ADD_ON_H
#define _LANGUAGE_ADD_ON_H

#include <addon/SyntaxColorer.h>
#include <support/String.h>

// Pairs each function type with the symbol name a language add-on exports it under, so that an
// address looked up by name can be cast to the matching type.
class BView;

typedef void (*init_module_func)(BString path);
typedef BString (*get_module_name_func)();
typedef bool (*handles_type_func)(BString, BString fileName);
typedef SyntaxColorer* (*instantiate_language_func)();
typedef void (*begin_configuration_func)(BView* view);

// Symbol lookup is case-sensitive, so the mixed spellings must stay exactly as written.
inline constexpr const char* INIT_MODULE_SYMBOL = "InitModule";
inline constexpr const char* GET_MODULE_NAME_SYMBOL = "GetModuleName";
inline constexpr const char* HANDLES_TYPE_SYMBOL = "handles_type";
inline constexpr const char* INSTANTIATE_LANGUAGE_SYMBOL = "instantiate_language";
inline constexpr const char* BEGIN_CONFIGURATION_SYMBOL = "BeginConfiguration";

#endif // _LANGUAGE_ADD_ON_H
