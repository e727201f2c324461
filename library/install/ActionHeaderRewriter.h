#pragma once

#include <QString>

// Replaces the metadata header of an action's script with a new one. The comment stripping drops the
// explanatory comments of the two action templates, whose blank lines sit at fixed line numbers.
namespace ActionHeaderRewriter {

// The script with everything up to the end of its header replaced by the header, which ends in a
// line feed. The old header ends at its first blank line from line 6 on (lines counted from 0), or at
// its first blank line once the header marker has been passed.
QString rewrite(const QString& script, const QString& header, bool stripComments, bool isPythonScript);

} // namespace ActionHeaderRewriter
