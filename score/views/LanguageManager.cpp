#include "score/views/LanguageManager.h"

namespace pvl
{
    LanguageManager::LanguageManager() = default;
    LanguageManager::~LanguageManager() = default;
}
