// soapgen: turns one binding unit's table (contracts/<unit>.txt, format in contracts/README.md)
// into static C++ data for morva::services::UnitTable. Checks every reference while it reads, so
// a wrong table fails the build rather than the registration.
//
//   soapgen TABLE PENDING OUTPUT.cpp
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// All table errors are thrown as this type; main reports them, and any other std::exception, with
// the table path and exit code 1.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One table line split on whitespace. A word containing '=' after its first character becomes an
// attribute, and a repeated key keeps the last value; "=x" stays positional. For example "param id
// int32 var" gives keyword param and words id, int32, var.
struct Line {
    int number;
    std::string keyword;
    std::vector<std::string> words;          // positional words after the keyword
    std::map<std::string, std::string> attrs; // key=value words

    bool has(const std::string& word) const
    {
        return std::find(words.begin(), words.end(), word) != words.end();
    }
};

// Line numbers count every physical line, skipped ones included, so error messages point at the
// file's real lines.
std::vector<Line> readTable(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw Error("cannot read " + path);
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        // Only lines whose first non-blank character is '#' are skipped; a '#' later in a line is
        // kept as part of a word.
        if (const auto hash = text.find('#'); hash != std::string::npos && text.find_first_not_of(" \t") == hash)
            continue;
        std::istringstream words(text);
        Line line {number, {}, {}, {}};
        // A blank or whitespace-only line has no keyword and is skipped.
        if (!(words >> line.keyword))
            continue;
        for (std::string w; words >> w;) {
            const auto eq = w.find('=');
            if (eq != std::string::npos && eq > 0)
                line.attrs[w.substr(0, eq)] = w.substr(eq + 1);
            else
                line.words.push_back(w);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

struct Prop {
    std::string name, type;
    unsigned flags;
};

// index is the type's position in unit.types and in the generated kTypes; line is kept for
// messages raised later by check. For arrays and aliases of is the item or aliased type, for
// elements it is the class they follow.
struct Type {
    std::string kind; // class, element, array, enum, alias
    std::string name, ns, xml, base, of;
    std::vector<std::string> values;
    std::vector<Prop> props;
    bool nomembers = false;
    int index = 0;
    int line = 0;
};

struct Param {
    std::string name, type, direction = "In";
};

// items is the option text for an array item name, empty when the entry line has no items=.
struct Entry {
    std::string name, ns, items;
    unsigned flags;
};

struct Operation {
    std::string name, result;
    std::vector<Param> params;
    bool hasMethod = false;
    std::string returnName;
    unsigned methodFlags = 0;
    std::vector<Entry> entries;
};

struct Interface {
    std::string name, ns, encoding, action;
    bool hasAction = false, document = false;
    std::vector<Operation> operations;
};

// kind is written verbatim after TypeStepKind::, so it must spell an enumerator of that type.
struct TypeStep {
    std::string kind; // Class, Type, PropName
    std::string type, ns, externalName, property;
};

class Unit {
public:
    std::string name;
    std::vector<Interface> interfaces;
    std::vector<Type> types;
    std::map<std::string, int> typeIndex;
    std::vector<TypeStep> steps;
    std::vector<std::string> namespaces; // as written in the table, first use first
    std::vector<std::string> pending;    // "class X" / "enum X" as listed for this unit

    // An empty namespace gives -1, written out as kNoNamespace. A new namespace is appended, so
    // indexes follow first use; for example interface ns=a, then class ns=b, then entry ns=a give
    // a as 0 and b as 1.
    int nsIndex(const std::string& ns)
    {
        if (ns.empty())
            return -1;
        const auto found = std::find(namespaces.begin(), namespaces.end(), ns);
        if (found != namespaces.end())
            return int(found - namespaces.begin());
        namespaces.push_back(ns);
        return int(namespaces.size() - 1);
    }
};

// "none" gives 0; otherwise comma-separated names are ORed, so "optional,nillable" gives 5. An
// unknown name, including the empty part of ",optional", throws with the line number.
unsigned parseFlags(const std::string& text, int line)
{
    static const std::map<std::string, unsigned> names = {
        {"optional", 1}, {"unbounded", 2}, {"nillable", 4}, {"unqualified", 8}, {"reference", 128}};
    if (text == "none")
        return 0;
    unsigned flags = 0;
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, ',');) {
        const auto found = names.find(part);
        if (found == names.end())
            throw Error("line " + std::to_string(line) + ": unknown flag " + part);
        flags |= found->second;
    }
    return flags;
}

// A value that is not a number makes stoul throw std::invalid_argument, which main reports without
// a line number.
unsigned number(const std::map<std::string, std::string>& attrs, const std::string& key, int line)
{
    const auto found = attrs.find(key);
    if (found == attrs.end())
        throw Error("line " + std::to_string(line) + ": " + key + "= missing");
    return unsigned(std::stoul(found->second));
}

// A present key with an empty value, as in "ns=", returns an empty string, which nsIndex then
// treats as no namespace.
std::string attr(const Line& l, const std::string& key, bool required = true)
{
    const auto found = l.attrs.find(key);
    if (found != l.attrs.end())
        return found->second;
    if (required)
        throw Error("line " + std::to_string(l.number) + ": " + key + "= missing");
    return {};
}

// Type names a table may use without declaring them; addType refuses them as declared names, and
// typeRef maps them to the run time's types.
const std::set<std::string> kBuiltIn = {"text",   "int16",   "int32",    "int64",   "uint8", "bool",
                                        "double", "variant", "dateTime", "decimal", "xml"};

void need(bool condition, const Line& l, const std::string& message)
{
    if (!condition)
        throw Error("line " + std::to_string(l.number) + ": " + message);
}

// Reads the table in one pass. iface, op and cls point at the interface, operation and class being
// filled. Any keyword other than prop and items ends the class, and any keyword other than param,
// method and entry ends the operation. iface is never reset, so an operation after a class line
// still joins the last interface.
Unit parse(const std::vector<Line>& lines)
{
    Unit unit;
    Interface* iface = nullptr;
    Operation* op = nullptr;
    Type* cls = nullptr;
    // The returned pointer is valid only until the next push_back into unit.types; cls holds it
    // just across the prop and items lines that follow, which add no types.
    const auto addType = [&unit](Type t, const Line& l) {
        need(!unit.typeIndex.count(t.name) && !kBuiltIn.count(t.name), l, "type " + t.name + " declared twice");
        t.index = int(unit.types.size());
        t.line = l.number;
        unit.typeIndex[t.name] = t.index;
        unit.types.push_back(std::move(t));
        return &unit.types.back();
    };
    for (const Line& l : lines) {
        const std::string& k = l.keyword;
        if (k != "prop" && k != "items")
            cls = nullptr;
        if (k != "param" && k != "method" && k != "entry")
            op = nullptr;
        if (k == "unit") {
            need(l.words.size() == 1 && unit.name.empty(), l, "one unit name");
            unit.name = l.words[0];
        } else if (k == "interface") {
            need(l.words.size() == 1 || (l.words.size() == 2 && l.has("document")), l,
                 "interface NAME [document]");
            Interface i;
            i.name = l.words[0];
            i.ns = attr(l, "ns");
            i.encoding = attr(l, "encoding");
            // The action must begin with "{ns}", which is stripped and kept as a suffix, for
            // example {ns}GetOrder gives "GetOrder"; registerUnit later prepends the resolved
            // namespace.
            if (l.attrs.count("action")) {
                i.hasAction = true;
                i.action = attr(l, "action");
                need(i.action.rfind("{ns}", 0) == 0, l, "an action starts with {ns}");
                i.action.erase(0, 4);
            }
            i.document = l.has("document");
            unit.interfaces.push_back(i);
            iface = &unit.interfaces.back();
            unit.nsIndex(i.ns);
        } else if (k == "operation") {
            need(iface && l.words.size() == 1, l, "operation NAME inside an interface");
            Operation o;
            o.name = l.words[0];
            // Optional; an empty result is written as nullptr.
            o.result = attr(l, "result", false);
            iface->operations.push_back(o);
            op = &iface->operations.back();
        } else if (k == "param") {
            need(op && l.words.size() >= 2, l, "param NAME TYPE inside an operation");
            // var and out set the direction, and the later one wins when both appear; nillable is
            // accepted and keeps the direction In.
            Param p {l.words[0], l.words[1], "In"};
            for (std::size_t w = 2; w < l.words.size(); ++w) {
                need(l.words[w] == "var" || l.words[w] == "out" || l.words[w] == "nillable", l,
                     "unknown word " + l.words[w]);
                if (l.words[w] == "var")
                    p.direction = "Var";
                else if (l.words[w] == "out")
                    p.direction = "Out";
            }
            op->params.push_back(p);
        } else if (k == "method") {
            // Only entry lines must follow the method line; param lines may still come after it.
            need(op && !op->hasMethod && op->entries.empty(), l, "one method entry, before the parameter entries");
            op->hasMethod = true;
            op->returnName = attr(l, "return");
            op->methodFlags = number(l.attrs, "flags", l.number);
        } else if (k == "entry") {
            need(op && op->hasMethod && l.words.size() == 1, l, "entry NAME after the method entry");
            // The entry must name a parameter already declared above it or the method's return
            // name, so an entry line that precedes its param line fails.
            Entry e {l.words[0], attr(l, "ns", false), attr(l, "items", false), number(l.attrs, "flags", l.number)};
            const bool declared = std::any_of(op->params.begin(), op->params.end(),
                                              [&e](const Param& p) { return p.name == e.name; });
            need(declared || e.name == op->returnName, l, e.name + " is neither a parameter nor the return element");
            unit.nsIndex(e.ns);
            op->entries.push_back(e);
        } else if (k == "class") {
            need(l.words.size() == 1 || (l.words.size() == 2 && l.has("nomembers")), l,
                 "class NAME [nomembers]");
            // Base is checked only in check, after the whole table is read, so a base may be
            // declared later.
            Type t {"class", l.words[0], attr(l, "ns"), attr(l, "xml", false), attr(l, "base", false), {}, {}, {}};
            t.nomembers = l.has("nomembers");
            cls = addType(t, l);
            // The external name is written only when xml is given and differs from the class name.
            unit.steps.push_back({"Class", cls->name, cls->ns, cls->xml == cls->name ? "" : cls->xml, ""});
            unit.nsIndex(cls->ns);
        } else if (k == "prop") {
            need(cls && l.words.size() == 3, l, "prop NAME TYPE FLAGS inside a class");
            cls->props.push_back({l.words[0], l.words[1], parseFlags(l.words[2], l.number)});
        } else if (k == "items") {
            need(cls && l.words.size() == 1, l, "items PROPERTY name=ITEM inside a class");
            // The property name is checked in check, and only when the class has properties.
            unit.steps.push_back({"PropName", cls->name, "", "[ArrayItemName=\"" + attr(l, "name") + "\"]", l.words[0]});
        } else if (k == "element") {
            need(l.words.size() == 1, l, "element NAME of=CLASS");
            // The element takes the earlier class's namespace and its xml name, or its name when
            // none is given; for "element OrderElement of=Order" with no xml on Order, the
            // external name is "Order".
            const std::string of = attr(l, "of");
            need(unit.typeIndex.count(of) && unit.types[unit.typeIndex[of]].kind == "class", l,
                 "an element class follows its type class");
            const Type& base = unit.types[unit.typeIndex[of]];
            const std::string xml = base.xml.empty() ? base.name : base.xml;
            Type t {"element", l.words[0], base.ns, xml, of, {}, {}, {}};
            Type* e = addType(t, l);
            unit.steps.push_back({"Class", e->name, e->ns, xml == e->name ? "" : xml, ""});
        } else if (k == "array" || k == "enum" || k == "alias") {
            need(l.words.size() == 1, l, k + " NAME");
            // of is required for array and alias and optional for enum; values= is split on
            // commas.
            Type t {k, l.words[0], attr(l, "ns"), attr(l, "xml", false), "", attr(l, "of", k != "enum"), {}, {}};
            if (k == "enum" && l.attrs.count("values")) {
                std::istringstream parts(attr(l, "values"));
                for (std::string v; std::getline(parts, v, ',');)
                    t.values.push_back(v);
            }
            Type* added = addType(t, l);
            unit.steps.push_back({"Type", added->name, added->ns,
                                  added->xml.empty() || added->xml == added->name ? "" : added->xml, ""});
            unit.nsIndex(added->ns);
        } else {
            need(false, l, "unknown keyword " + k);
        }
    }
    if (unit.name.empty())
        throw Error("no unit line");
    return unit;
}

// Runs after the whole table is parsed, so every reference may point forward. Records in
// unit.pending the types written out without members or values.
void check(Unit& unit, const std::vector<std::string>& pendingLines)
{
    const auto known = [&unit](const std::string& type) {
        return kBuiltIn.count(type) || unit.typeIndex.count(type);
    };
    for (const Type& t : unit.types) {
        const std::string at = "line " + std::to_string(t.line) + ": ";
        if (t.kind == "class" && !t.base.empty() && !unit.typeIndex.count(t.base))
            throw Error(at + "unknown base " + t.base);
        if (t.kind == "array" && !known(t.of))
            throw Error(at + "unknown item type " + t.of);
        for (const Prop& p : t.props)
            if (!known(p.type))
                throw Error(at + t.name + "." + p.name + ": unknown type " + p.type);
        // A class with no props and no nomembers word, or an enum with no values, must appear in
        // the pending list, and a listed type must be such a type; a mismatch either way fails.
        // For example a memberless "class Foo" not listed as "class Foo" is an error.
        const bool waits = (t.kind == "class" && t.props.empty() && !t.nomembers) ||
                           (t.kind == "enum" && t.values.empty());
        const std::string key = (t.kind == "enum" ? "enum " : "class ") + t.name;
        const bool listed = std::find(pendingLines.begin(), pendingLines.end(), key) != pendingLines.end();
        if (waits != listed)
            throw Error(at + key + (waits ? " has no members or values and is not in the pending list"
                                          : " is in the pending list but has members or values"));
        if (waits)
            unit.pending.push_back(t.name);
    }
    for (const TypeStep& s : unit.steps)
        if (s.kind == "PropName") {
            const Type& c = unit.types[unit.typeIndex[s.type]];
            // Classes still waiting for members are skipped, because their properties are not
            // known yet.
            if (!c.props.empty()) {
                const auto p = std::find_if(c.props.begin(), c.props.end(),
                                            [&s](const Prop& p) { return p.name == s.property; });
                if (p == c.props.end() || unit.types[unit.typeIndex[p->type]].kind != "array")
                    throw Error(c.name + "." + s.property + " is not an array property");
            }
        }
    for (const Interface& i : unit.interfaces)
        for (const Operation& o : i.operations) {
            if (!o.result.empty() && !known(o.result))
                throw Error(o.name + ": unknown result type " + o.result);
            for (const Param& p : o.params)
                if (!known(p.type))
                    throw Error(o.name + "." + p.name + ": unknown type " + p.type);
        }
}

// Only quote and backslash are escaped; table lines come from getline, so they hold no newlines.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

// An empty name gives nullptr; built-in names map to the run time's own names (bool to boolean,
// double to real, xml to xmlDocument); any other name becomes an index into kTypes, with at()
// throwing for an undeclared name.
std::string typeRef(const Unit& unit, const std::string& type)
{
    static const std::map<std::string, std::string> builtIn = {
        {"text", "text"},   {"int16", "int16"},     {"int32", "int32"},     {"int64", "int64"},
        {"uint8", "uint8"}, {"bool", "boolean"},    {"double", "real"},     {"variant", "variant"},
        {"dateTime", "dateTime"}, {"decimal", "decimal"}, {"xml", "xmlDocument"}};
    if (type.empty())
        return "nullptr";
    if (const auto b = builtIn.find(type); b != builtIn.end())
        return "&soap::types::" + b->second;
    return "&kTypes[" + std::to_string(unit.typeIndex.at(type)) + "]";
}

std::string nsRef(Unit& unit, const std::string& ns)
{
    const int index = unit.nsIndex(ns);
    return index < 0 ? "kNoNamespace" : std::to_string(index);
}

// "dc:Orders.Model" gives DataContract with text "Orders.Model", which Namespaces::value appends
// to the data-contract prefix. A name starting with urn: or http is a literal, and any other must
// be one of the role words, whose text stays empty.
std::string roleOf(const std::string& ns, std::string& text)
{
    text.clear();
    if (ns.rfind("dc:", 0) == 0) {
        text = ns.substr(3);
        return "DataContract";
    }
    if (ns.rfind("urn:", 0) == 0 || ns.rfind("http", 0) == 0) {
        text = ns;
        return "Literal";
    }
    static const std::map<std::string, std::string> roles = {
        {"default", "DefaultContract"}, {"wcf-arrays", "WcfArrays"}, {"wcf-message", "WcfMessage"},
        {"ravex", "Ravex"}, {"safetrace", "SafeTrace"}, {"pamcard", "PamCard"}};
    const auto found = roles.find(ns);
    if (found == roles.end())
        throw Error("unknown namespace role " + ns);
    return found->second;
}

// Emits the arrays in an order where each refers only to earlier ones, apart from kTypes, which is
// declared first because properties and types point at its elements. An array that would be empty
// gets one placeholder element, while the counts in the final UnitTable stay the real sizes.
void write(Unit& unit, const std::string& source, std::ostream& out)
{
    static const std::map<std::string, std::string> kinds = {
        {"class", "Class"}, {"element", "Class"}, {"array", "Array"}, {"enum", "Enumeration"}, {"alias", "TextAlias"}};
    const std::string& u = unit.name;
    out << "// Generated by soapgen from " << source << "; edit the table, not this file.\n"
        << "// Everything is constant-initialised: loading the library runs no code for it.\n"
        << "#include \"services/unit_table.h\"\n\n"
        << "namespace morva::services::unit_" << u << " {\n"
        << "using soap::Kind;\n\n";
    out << "extern const soap::TypeInfo kTypes[" << std::max<std::size_t>(unit.types.size(), 1) << "];\n\n";
    // Enumeration values and properties first: the types refer to them.
    std::size_t propCount = 0;
    // Value arrays are named after the type's index, which is how kTypes refers to them below.
    for (const Type& t : unit.types) {
        if (!t.values.empty()) {
            out << "constexpr std::string_view kValues" << t.index << "[] = {";
            for (std::size_t i = 0; i < t.values.size(); ++i)
                out << (i ? ", " : "") << quoted(t.values[i]);
            out << "};\n";
        }
        propCount += t.props.size();
    }
    out << "\nconstinit const soap::PropertyInfo kProps[" << std::max<std::size_t>(propCount, 1) << "] = {\n";
    for (const Type& t : unit.types)
        for (const Prop& p : t.props)
            out << "    {" << quoted(p.name) << ", " << typeRef(unit, p.type) << ", " << p.flags << "},\n";
    if (!propCount)
        out << "    {},\n";
    out << "};\n\nconstinit const soap::TypeInfo kTypes[" << std::max<std::size_t>(unit.types.size(), 1) << "] = {\n";
    // Each type's properties form a slice of kProps starting at propAt; this loop must walk the
    // types in the same order as the kProps loop above.
    std::size_t propAt = 0;
    for (const Type& t : unit.types) {
        // For an element, base is the class named by of, so an element's TypeInfo points at its
        // class.
        const std::string base = t.kind == "class" || t.kind == "element" ? typeRef(unit, t.base) : "nullptr";
        const std::string element = t.kind == "array" ? typeRef(unit, t.of) : "nullptr";
        out << "    {Kind::" << kinds.at(t.kind) << ", " << quoted(t.name) << ", " << quoted(u) << ", "
            << base << ", " << element << ", ";
        if (t.props.empty())
            out << "{}, ";
        else
            out << "{kProps + " << propAt << ", " << t.props.size() << "}, ";
        propAt += t.props.size();
        out << (t.values.empty() ? std::string("{}") : "kValues" + std::to_string(t.index)) << "},\n";
    }
    if (unit.types.empty())
        out << "    {Kind::Class, \"\", \"\"},\n";
    out << "};\n\n";

    std::size_t paramCount = 0, opCount = 0, entryCount = 0;
    for (const Interface& i : unit.interfaces)
        for (const Operation& o : i.operations) {
            paramCount += o.params.size();
            entryCount += o.entries.size();
            ++opCount;
        }
    out << "constinit const soap::ParamInfo kParams[" << std::max<std::size_t>(paramCount, 1) << "] = {\n";
    for (const Interface& i : unit.interfaces)
        for (const Operation& o : i.operations)
            for (const Param& p : o.params)
                out << "    {" << quoted(p.name) << ", " << typeRef(unit, p.type) << ", soap::Direction::"
                    << p.direction << "},\n";
    if (!paramCount)
        out << "    {},\n";
    out << "};\n\nconstinit const soap::OperationInfo kOperations[" << std::max<std::size_t>(opCount, 1) << "] = {\n";
    // at is the offset of each operation's slice in kParams, walked in the same interface and
    // operation order as kParams was written.
    std::size_t at = 0;
    for (const Interface& i : unit.interfaces)
        for (const Operation& o : i.operations) {
            out << "    {" << quoted(o.name) << ", {kParams + " << at << ", " << o.params.size() << "}, "
                << typeRef(unit, o.result) << "},\n";
            at += o.params.size();
        }
    if (!opCount)
        out << "    {},\n";
    out << "};\n\nconstinit const soap::InterfaceInfo kInterfaces[] = {\n";
    at = 0;
    for (const Interface& i : unit.interfaces) {
        out << "    {" << quoted(i.name) << ", " << quoted(u) << ", {kOperations + " << at << ", "
            << i.operations.size() << "}},\n";
        at += i.operations.size();
    }
    out << "};\n\nconstinit const InterfaceStep kInterfaceSteps[] = {\n";
    // n is both the interface's index in kInterfaces and its step's position, which keeps
    // kInterfaceSteps and kInterfaces aligned.
    for (std::size_t n = 0; n < unit.interfaces.size(); ++n) {
        const Interface& i = unit.interfaces[n];
        out << "    {&kInterfaces[" << n << "], " << nsRef(unit, i.ns) << ", " << quoted(i.encoding) << ", "
            << (i.hasAction ? "true" : "false") << ", " << quoted(i.action) << ", "
            << (i.document ? "true" : "false") << "},\n";
    }
    out << "};\n\nconstinit const ParamStep kParamSteps[" << std::max<std::size_t>(entryCount, 1) << "] = {\n";
    for (const Interface& i : unit.interfaces)
        for (const Operation& o : i.operations)
            for (const Entry& e : o.entries)
                out << "    {" << quoted(e.name) << ", " << nsRef(unit, e.ns) << ", " << quoted(e.items) << ", "
                    << e.flags << "},\n";
    if (!entryCount)
        out << "    {},\n";
    out << "};\n\nconstinit const MethodStep kMethodSteps[] = {\n";
    std::size_t methods = 0;
    at = 0;
    // Offsets into kParamSteps advance only for operations with a method line; an operation
    // without one has no entries, since entry lines require the method line, so the slices stay
    // aligned.
    for (std::size_t n = 0; n < unit.interfaces.size(); ++n)
        for (const Operation& o : unit.interfaces[n].operations) {
            if (!o.hasMethod)
                continue;
            out << "    {&kInterfaces[" << n << "], " << quoted(o.name) << ", "
                << quoted("[ReturnName=\"" + o.returnName + "\"]") << ", " << o.methodFlags
                << ", {kParamSteps + " << at << ", " << o.entries.size() << "}},\n";
            at += o.entries.size();
            ++methods;
        }
    if (!methods)
        out << "    {},\n";
    out << "};\n\nconstinit const TypeStep kTypeSteps[] = {\n";
    // Property-name steps always get kNoNamespace, whatever namespace their step holds.
    for (const TypeStep& s : unit.steps)
        out << "    {TypeStepKind::" << s.kind << ", " << typeRef(unit, s.type) << ", "
            << (s.kind == "PropName" ? "kNoNamespace" : nsRef(unit, s.ns)) << ", " << quoted(s.externalName)
            << ", " << quoted(s.property) << "},\n";
    if (unit.steps.empty())
        out << "    {},\n";
    out << "};\n\nconstinit const soap::TypeInfo* const kPending[] = {\n";
    for (const std::string& p : unit.pending)
        out << "    " << typeRef(unit, p) << ",\n";
    if (unit.pending.empty())
        out << "    nullptr,\n";
    // Written after every nsRef call, so the list covers every index used above, in index order.
    out << "};\n\nconstinit const NamespaceRef kNamespaces[] = {\n";
    for (const std::string& ns : unit.namespaces) {
        std::string text;
        const std::string role = roleOf(ns, text);
        out << "    {NamespaceRole::" << role << ", " << quoted(text) << "},\n";
    }
    // The spans use the real counts, so a unit with no types gets size 0 even though kTypes holds
    // one placeholder.
    out << "};\n\n} // namespace morva::services::unit_" << u << "\n\n"
        << "namespace morva::services {\n"
        << "extern const UnitTable " << u << "_table;\n"
        << "constinit const UnitTable " << u << "_table = {\n"
        << "    " << quoted(u) << ",\n"
        << "    unit_" << u << "::kNamespaces,\n"
        << "    {unit_" << u << "::kTypes, " << unit.types.size() << "},\n"
        << "    unit_" << u << "::kInterfaces,\n"
        << "    unit_" << u << "::kInterfaceSteps,\n"
        << "    {unit_" << u << "::kMethodSteps, " << methods << "},\n"
        << "    {unit_" << u << "::kTypeSteps, " << unit.steps.size() << "},\n"
        << "    {unit_" << u << "::kPending, " << unit.pending.size() << "},\n"
        << "};\n} // namespace morva::services\n";
}

// Each non-comment line reads "UNIT class|enum NAME"; lines for other units must also be well
// formed. Keys are built as "class X" or "enum X" to match the keys check looks for.
std::vector<std::string> pendingFor(const std::string& path, const std::string& unitName)
{
    std::ifstream in(path);
    if (!in)
        throw Error("cannot read " + path);
    std::vector<std::string> keys;
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        std::string unit, kind, name;
        if (!(words >> unit) || unit[0] == '#')
            continue;
        if (!(words >> kind >> name) || (kind != "class" && kind != "enum"))
            throw Error(path + ": malformed line: " + text);
        if (unit == unitName)
            keys.push_back(kind + " " + name);
    }
    return keys;
}

} // namespace

// Exit code 2 for wrong arguments, 1 for any error, 0 when the output file is written.
int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: soapgen TABLE PENDING OUTPUT.cpp\n");
        return 2;
    }
    try {
        Unit unit = parse(readTable(argv[1]));
        check(unit, pendingFor(argv[2], unit.name));
        // The whole output is built in memory first, so an error while writing, such as an unknown
        // namespace role, throws before the output file is opened.
        std::ostringstream text;
        std::string source = argv[1];
        // Keeps the part after the last '/'; without a '/', npos + 1 is 0 and the whole path is
        // kept.
        source = source.substr(source.find_last_of('/') + 1);
        write(unit, "contracts/" + source, text);
        std::ofstream out(argv[3]);
        out << text.str();
        // Checked after writing, so a file that cannot be opened or written also fails with exit
        // code 1.
        if (!out)
            throw Error(std::string("cannot write ") + argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soapgen: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
