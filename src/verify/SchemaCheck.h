#pragma once
// A document checked against the element structure its schema gives it (SchemaRules): what the
// schema's validation would find, without loading the schema.
#include <string>
#include <string_view>

#include "verify/Findings.h"
#include "verify/SchemaRules.h"
#include "verify/XmlTree.h"

namespace vantrel::verify {

/// Checks the document `file`, whose root element `root` the caller has found to be in
/// `documentNamespace` and of the rule's name, against `rule`: every element the rule requires, in
/// its order and number, no element it does not allow, each required attribute, and the text of
/// each element in its form. One MalformedDocument note per fault (MalformedIdentifier for an Id
/// that is not a UUID).
void CheckSchema(const XmlElement& root, const ElementRule& rule, std::string_view documentNamespace,
                 const std::string& file, Findings& findings);

}  // namespace vantrel::verify
