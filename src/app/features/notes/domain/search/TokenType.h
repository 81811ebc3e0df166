/*
 * Kinds of token an advanced search query is split into.
 */
#pragma once

namespace zorvik {

enum class TokenType { hashtag, tagArray, andOperator, orOperator, text };

} // namespace zorvik
