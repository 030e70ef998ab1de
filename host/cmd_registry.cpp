// morva-host registry: loads the module library as the host does and prints what its load put
// into the SOAP run time's registries and the boleto field map, in registration order.
#include "cli/cli.h"
#include "host/commands.h"
#include "host/module_library.h"

#include "boleto/campos.h"
#include "platform/soap/registries.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// These are the values --kind accepts, and the order sections print in when it is absent.
const QStringList kKinds = {"interfaces", "operations", "parameters", "classes", "types", "items", "boleto"};
// The unit that builds the boleto field map.
const QString kBoletoUnit = QStringLiteral("UDeDadosParaJSON");

QString str(std::string_view text)
{
    // A string_view need not end in a null byte, so its length is passed explicitly.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString kindName(soap::Kind kind)
{
    // Any kind not listed, plain classes included, prints as "class".
    switch (kind) {
    case soap::Kind::Array: return "array";
    case soap::Kind::Enumeration: return "enumeration";
    case soap::Kind::TextAlias: return "alias";
    default: return "class";
    }
}

const char* typeName(TJSONTipoCampo type)
{
    // The name is picked by using the enum's value as an index into this list.
    static const char* const names[] = {"tpString", "tpNumeric", "tpInteger", "tpBoolean",
                                        "tpDate", "tpDateTime", "tpMoney"};
    return names[type];
}

// One row per entry: the field names and values, in order.
using Row = QList<std::pair<QString, QJsonValue>>;

// Builds one Row per registry entry of the given kind whose unit matches. An empty unit matches
// every unit, and an unknown kind yields no rows.
QList<Row> rows(const QString& kind, const QString& unit)
{
    QList<Row> out;
    const auto wanted = [&unit](std::string_view entryUnit) { return unit.isEmpty() || str(entryUnit) == unit; };
    const soap::InvokableRegistry& inv = soap::invRegistry();
    const soap::RemotableTypeRegistry& rem = soap::remTypeRegistry();
    if (kind == "interfaces") {
        for (const soap::InterfaceEntry& e : inv.interfaces())
            if (wanted(e.iface->unit))
                out << Row {{"unit", str(e.iface->unit)}, {"interface", str(e.iface->name)},
                            {"namespace", str(e.ns)}, {"encoding", str(e.encoding)},
                            {"defaultSoapAction", str(e.defaultSoapAction)},
                            {"document", bool(e.invokeOptions & soap::ioDocument)}};
    } else if (kind == "operations") {
        for (const soap::MethodEntry& e : inv.methods())
            if (wanted(e.iface->unit))
                out << Row {{"unit", str(e.iface->unit)}, {"interface", str(e.iface->name)},
                            {"operation", str(e.operation)}, {"externalName", str(e.externalName)},
                            {"options", str(e.options)}, {"flags", e.flags}};
    } else if (kind == "parameters") {
        for (const soap::ParamEntry& e : inv.params())
            if (wanted(e.iface->unit))
                out << Row {{"unit", str(e.iface->unit)}, {"interface", str(e.iface->name)},
                            {"operation", str(e.operation)}, {"parameter", str(e.param)},
                            {"externalName", str(e.externalName)}, {"options", str(e.options)},
                            {"flags", e.flags}};
    } else if (kind == "classes" || kind == "types") {
        // Classes and types share TypeEntry. Only types gets the extra "kind" column, placed right
        // after the unit.
        for (const soap::TypeEntry& e : kind == "classes" ? rem.classes() : rem.types())
            if (wanted(e.type->unit)) {
                Row row {{"unit", str(e.type->unit)}};
                if (kind == "types")
                    row << std::pair<QString, QJsonValue>("kind", kindName(e.type->kind));
                // Appends the three remaining fields as a list, so they follow unit (and kind) in
                // column order.
                row << Row {{"name", str(e.name)}, {"namespace", str(e.ns)}, {"externalName", str(e.externalName)}};
                out << row;
            }
    } else if (kind == "items") {
        for (const soap::PropNameEntry& e : rem.propNames())
            if (wanted(e.cls->unit))
                out << Row {{"unit", str(e.cls->unit)}, {"class", str(e.cls->name)},
                            {"property", str(e.internalName)}, {"externalName", str(e.externalName)}};
    } else if (kind == "boleto" && (unit.isEmpty() || unit == kBoletoUnit)) {
        for (const auto& named : morva::boleto::fieldLists()) {
            // named.list points to the list pointer; when that pointer is null the loop condition
            // stops at once and no rows are added.
            const morva::boleto::FieldList* list = *named.list;
            for (int i = 0; list && i < list->count(); ++i)
                out << Row {{"list", named.name}, {"key", list->key(i)},
                            {"NomeColunaDataSet", list->entry(i)->NomeColunaDataSet()},
                            {"NomeColunaAPI", list->entry(i)->NomeColunaAPI()},
                            {"TipoDoCampoJSON", typeName(list->entry(i)->TipoDoCampoJSON())}};
        }
    }
    return out;
}

QString text(const QJsonValue& value)
{
    // Booleans print as yes or no, and numbers such as flags print as whole numbers.
    if (value.isBool())
        return value.toBool() ? "yes" : "no";
    if (value.isDouble())
        return QString::number(value.toInt());
    return value.toString();
}

} // namespace

int cmdRegistry(const QStringList& args)
{
    return morva::cli::guarded([&] {
        const morva::cli::Options options(args, {"unit", "kind"}, {"json"});
        if (!options.positional().isEmpty())
            throw morva::cli::UsageError("registry takes no positional arguments");
        const QString kind = options.value("kind");
        if (!kind.isNull() && !kKinds.contains(kind))
            throw morva::cli::UsageError("--kind must be one of " + kKinds.join(", ").toStdString());
        // Without --kind, every kind in kKinds is printed in that order.
        const QStringList kinds = kind.isNull() ? kKinds : QStringList {kind};

        morva::cli::offscreenWithoutDisplay();
        // QApplication keeps references to argc and argv for as long as it lives, so they are
        // static.
        static int argc = 1;
        static char name[] = "morva-host";
        static char* argv[] = {name, nullptr};
        QApplication app(argc, argv);

        // Loading the module library is what fills the SOAP registries and the boleto map, so
        // every lookup below comes after it.
        ModuleLibrary module(ModuleLibrary::besideHost());
        const QString unit = options.value("unit");
        // A unit is known only if it registered an interface. The boleto unit is exempt because it
        // fills the field map, not the registries.
        if (!unit.isEmpty() && unit != kBoletoUnit) {
            bool known = false;
            for (const soap::InterfaceEntry& e : soap::invRegistry().interfaces())
                known = known || str(e.iface->unit) == unit;
            if (!known)
                throw morva::cli::UsageError("no unit " + unit.toStdString() + " registered anything");
        }

        QJsonObject json;
        for (const QString& k : kinds) {
            const QList<Row> found = rows(k, unit);
            // In JSON mode each kind's rows go into one object keyed by kind, which is printed
            // once after the loop.
            if (options.has("json")) {
                QJsonArray array;
                for (const Row& row : found) {
                    QJsonObject object;
                    for (const auto& [field, value] : row)
                        object.insert(field, value);
                    array.append(object);
                }
                json.insert(k, array);
                continue;
            }
            // A bracketed heading separates the sections only when more than one kind is printed.
            if (kinds.size() > 1)
                morva::cli::print(stdout, "[" + k + "]\n");
            for (const Row& row : found) {
                QStringList fields;
                for (const auto& field : row)
                    fields << text(field.second);
                // Fields are tab-separated in Row order, with no header line.
                morva::cli::print(stdout, fields.join('\t') + "\n");
            }
        }
        if (options.has("json"))
            morva::cli::print(stdout, QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented)));
        // The module is exited before returning, after all output is written.
        module.exit();
        return 0;
    });
}
