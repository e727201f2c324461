#pragma once

#include <QString>

#include <optional>

// The add-on action that a "quillbin://NAME" URL asks to download. Such a URL can come from any web
// page, so the name is taken only in a form that cannot reach outside the action server's folder of
// actions or pass for another name in the confirmation that shows it.
class AddOnActionURL
{
public:
    static inline const QString kSchemePrefix = QStringLiteral("quillbin://");
    // The longest name a file system takes for one file.
    static constexpr qsizetype kMaximumNameBytes = 255;

    // The percent-decoded name after the scheme. Nothing, with *refusal set, for a URL that does not
    // begin with the scheme, names nothing, is not UTF-8 once decoded, holds a control or formatting
    // character (which could hide part of the name), a "." or ".." segment, or is over
    // kMaximumNameBytes. A "/" is kept: the downloader sends the name as one path segment, "/"
    // encoded, so the server answers for that exact name.
    static std::optional<QString> actionName(const QString& url, QString* refusal);
};
