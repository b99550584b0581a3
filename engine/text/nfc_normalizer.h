#pragma once
// ICU's NFC normaliser, for the text toolkit's own files.
#include <unicode/normalizer2.h>

namespace brindlet::text {

const icu::Normalizer2& nfcNormalizer();

}  // namespace brindlet::text
