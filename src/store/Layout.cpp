#include "store/Layout.h"

#include "store/Sql.h"
#include "store/StoreError.h"

#include <QFile>
#include <QRegularExpression>

#include <deque>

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
    return WithTextKeys(QString::fromUtf8(file.readAll()));
}

QString TextKey(const QString& operand)
{
    // The text's length and four of its characters (the second and the
    // fourth from the end, the middle one, the seventh), each cut to its low
    // bits, side by side in one whole number below 2^63. A missing text has
    // no key; the empty text's key is 0.
    const QString& x = operand;
    const auto character = [&x](const QString& at) {
        return QStringLiteral("(ifnull(unicode(substr(%1, %2, 1)), 0) & 4095)").arg(x, at);
    };
    return QStringLiteral("(((length(%1) & 32767) << 48) | (%2 << 36) | (%3 << 24) | (%4 << 12) | %5)")
        .arg(x, character(QStringLiteral("-2")), character(QStringLiteral("(length(%1) + 1) / 2").arg(x)),
             character(QStringLiteral("-4")), character(QStringLiteral("7")));
}

QString WithTextKeys(const QString& script)
{
    static const QRegularExpression call(QStringLiteral("TextKey\\(([A-Za-z_.?0-9]+)\\)"));
    QString out;
    qsizetype from = 0;
    for (auto it = call.globalMatch(script); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += script.mid(from, match.capturedStart() - from);
        out += TextKey(match.captured(1));
        from = match.capturedEnd();
    }
    return out + script.mid(from);
}

const char* WithTextKeys(const char* statement)
{
    // Written out once and kept for the rest of the run (the store's
    // statements are a fixed few).
    static std::deque<QByteArray> kept;
    kept.push_back(WithTextKeys(QString::fromUtf8(statement)).toUtf8());
    return kept.back().constData();
}

}  // namespace Layout
