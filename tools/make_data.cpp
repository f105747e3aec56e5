// Creates Data.mdb with the schema and the starter contents, unless a
// database is already there: a teacher's work is never replaced.
#include "store/MyDefs.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_data PATH/Data.mdb\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(path)) {
        std::printf("%s is there already; kept as it is.\n", argv[1]);
        return 0;
    }
    try {
        MyDefs::CreateCurriculumDatabase(path);
    } catch (const StoreError& error) {
        std::fprintf(stderr, "%s\n", error.text().toLocal8Bit().constData());
        return 1;
    }
    std::printf("Created %s with the starter catalogue.\n", argv[1]);
    return 0;
}
