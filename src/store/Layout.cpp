#include "store/Layout.h"

#include "store/Sql.h"
#include "store/StoreError.h"

#include <QFile>

// The scripts are compiled into the store library. Registering them again is
// harmless; it makes sure a program that links the store statically has them.
static void RegisterDataResources()
{
    Q_INIT_RESOURCE(mizan_data);
}

namespace Layout {

namespace {

// The objects of a scratch database, tables and saved queries first, the
// engine's own (sqlite_sequence) left out.
QList<Object> ObjectsOf(Sql::Connection& scratch)
{
    QList<Object> objects;
    Sql::Rows rows = scratch.Run(QStringLiteral(
        "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    while (rows.next())
        objects.append({rows.value(0).toString(), rows.value(1).toString()});
    return objects;
}

bool Contains(const QList<Object>& objects, const QString& name)
{
    for (const Object& object : objects)
        if (object.name == name)
            return true;
    return false;
}

Facts Read()
{
    Facts facts;
    Sql::Connection scratch(QString(), Sql::Connection::Mode::Memory);
    scratch.RunScript(Script(QStringLiteral("schema.sql")));
    const QList<Object> stored = ObjectsOf(scratch);
    for (const Object& object : stored)
        if (object.type == QLatin1String("table"))
            facts.required << object.name;

    scratch.RunScript(Script(QStringLiteral("layout.sql")));
    QList<Object> made;
    for (const Object& object : ObjectsOf(scratch))
        if (!Contains(stored, object.name))
            made.append(object);
    // Saved queries before the tables they read, triggers before theirs.
    for (const char* type : {"view", "trigger", "table", "index"})
        for (const Object& object : std::as_const(made))
            if (object.type == QLatin1String(type)) {
                facts.derived.append(object);
                if (object.type == QLatin1String("view"))
                    facts.required << object.name;
            }

    // Each required object with its fields, as the scripts make them.
    const QList<Object> all = ObjectsOf(scratch);
    for (const QString& name : std::as_const(facts.required)) {
        Required object{name, false, {}};
        for (const Object& made : all)
            if (made.name == name)
                object.table = made.type == QLatin1String("table");
        Sql::Rows columns = scratch.Run(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {name});
        while (columns.next())
            object.fields << columns.value(0).toString();
        facts.fields.append(object);
    }

    Sql::Rows version = scratch.Run(QStringLiteral("PRAGMA user_version"));
    facts.version = version.next() ? version.value(0).toInt() : 0;
    return facts;
}

}  // namespace

const Facts& FromScripts()
{
    static const Facts facts = Read();
    return facts;
}

QString Script(const QString& name)
{
    RegisterDataResources();
    QFile file(QStringLiteral(":/data/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("تعذر قراءة ملف داخلي: ") + name);
    return QString::fromUtf8(file.readAll());
}

}  // namespace Layout
