/*
 * Finds a page's title by having libxml2 build a tree and searching it twice with firstElement,
 * from the root for the head and then below the head for the title, whose text is copied before
 * the tree is freed.
 */
#include "HtmlTitle.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <memory>

namespace HtmlTitle {

namespace {

bool isElement(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Depth first, in document order.
const xmlNode* firstElement(const xmlNode* node, const char* name)
{
    for (; node; node = node->next) {
        if (isElement(node, name))
            return node;
        if (const xmlNode* found = firstElement(node->children, name))
            return found;
    }
    return nullptr;
}

} // namespace

std::optional<QString> parse(const QByteArray& html)
{
    if (html.isEmpty())
        return std::nullopt;
    const int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_RECOVER;
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        htmlReadMemory(html.constData(), int(html.size()), nullptr, "UTF-8", options), &xmlFreeDoc);
    if (!document)
        return std::nullopt;
    // firstElement also visits the later siblings of the node it is given, so the title search
    // starts at the head's children; started at the head itself, it would run on into the body.
    const xmlNode* head = firstElement(xmlDocGetRootElement(document.get()), "head");
    const xmlNode* title = head ? firstElement(head->children, "title") : nullptr;
    // The title's first child alone, as a page's title is one run of text.
    if (!title || !title->children || !title->children->content)
        return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(title->children->content));
}

} // namespace HtmlTitle
