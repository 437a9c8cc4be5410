#include "verify/SchemaCheck.h"

#include <optional>
#include <vector>

namespace vantrel::verify {

namespace {

class SchemaWalk {
public:
    SchemaWalk(std::string_view documentNamespace, const std::string& file, Findings& findings)
        : _documentNamespace(documentNamespace), _file(file), _findings(findings) {}

    void Element(const XmlElement& element, const ElementRule& rule, const std::string& path) {
        if (!rule.requiredAttribute.empty() && !element.Attribute(rule.requiredAttribute)) {
            Note(path + " has no attribute " + std::string(rule.requiredAttribute) + ", which the schema requires");
        }
        switch (rule.form) {
            case ValueForm::Anything:
                return;
            case ValueForm::Elements:
                if (!element.text.empty()) {
                    Note(path + " holds the text '" + element.text + "', where the schema allows only elements");
                }
                Children(element, rule, path);
                return;
            default:
                if (!element.children.empty()) {
                    Note(path + " holds the element " + element.children.front().localName + ", expected " +
                         std::string(FormDescription(rule.form)));
                } else if (!IsOfForm(rule.form, element.text)) {
                    _findings.Error(
                        rule.form == ValueForm::Uuid ? NoteCode::MalformedIdentifier : NoteCode::MalformedDocument,
                        _file,
                        path + " is '" + element.text + "', expected " + std::string(FormDescription(rule.form)));
                }
                return;
        }
    }

private:
    std::string_view NamespaceOf(const ElementRule& rule) const {
        return rule.namespaceUri.empty() ? _documentNamespace : rule.namespaceUri;
    }

    // The index of the rule of `child` among the parent's; nothing when none has its name and namespace.
    std::optional<std::size_t> RuleOf(const ElementRule& parent, const XmlElement& child) const {
        for (std::size_t i = 0; i < parent.children.size(); ++i) {
            const ElementRule& rule = parent.children[i];
            if (rule.name == child.localName && NamespaceOf(rule) == child.namespaceUri) {
                return i;
            }
        }
        return std::nullopt;
    }

    void Children(const XmlElement& element, const ElementRule& rule, const std::string& path) {
        const std::span<const ElementRule> rules = rule.children;
        std::vector<int> counts(rules.size(), 0);
        std::size_t position = 0;
        for (const XmlElement& child : element.children) {
            const std::optional<std::size_t> index = RuleOf(rule, child);
            if (!index) {
                Unexpected(rule, child, path);
                continue;
            }
            const ElementRule& childRule = rules[*index];
            if (*index < position) {
                Note(path + "/" + child.localName + " comes after " + std::string(rules[position].name) +
                     ", where the schema puts it before");
            } else {
                position = *index;
            }
            ++counts[*index];
            if (counts[*index] == 2 && !childRule.repeats) {
                Note(path + " holds more than one " + child.localName + ", where the schema allows one");
            }
            const std::string childPath =
                path + "/" + child.localName + (childRule.repeats ? "[" + std::to_string(counts[*index]) + "]" : "");
            Element(child, childRule, childPath);
        }
        for (std::size_t i = 0; i < rules.size(); ++i) {
            if (counts[i] < rules[i].minOccurs) {
                Note(path + " has no " + std::string(rules[i].name) + ", which the schema requires");
            }
        }
    }

    void Unexpected(const ElementRule& rule, const XmlElement& child, const std::string& path) {
        if (rule.othersAllowed && child.namespaceUri != NamespaceOf(rule)) {
            return;  // another namespace's extension, which the schema lets through
        }
        for (const ElementRule& candidate : rule.children) {
            if (candidate.name == child.localName) {
                Note(path + "/" + child.localName + " is in the namespace '" + child.namespaceUri + "', expected '" +
                     std::string(NamespaceOf(candidate)) + "'");
                return;
            }
        }
        Note(path + " holds the element " + child.localName + ", which the schema does not allow there");
    }

    void Note(std::string message) { _findings.Error(NoteCode::MalformedDocument, _file, std::move(message)); }

    std::string_view _documentNamespace;
    const std::string& _file;
    Findings& _findings;
};

}  // namespace

void CheckSchema(const XmlElement& root, const ElementRule& rule, std::string_view documentNamespace,
                 const std::string& file, Findings& findings) {
    SchemaWalk(documentNamespace, file, findings).Element(root, rule, std::string(rule.name));
}

}  // namespace vantrel::verify
