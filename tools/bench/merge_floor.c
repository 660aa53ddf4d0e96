/* bench-merge-floor BASEFOLDER NAMESFILE
 *
 * The least a program can do to merge report files back into the day's text:
 * for every report named in NAMESFILE (one name a line, in the order of the
 * day's text), its file (for an E report the twin, the name with "~" as its
 * third character) read whole and written once onto the end of
 * BASEFOLDER/Furlview.TXT; then both files of every report deleted, by as
 * many threads as the program's merge deletes with (itself and three
 * helpers). Prints the milliseconds this took (from the start of main) and
 * the number of reports. The reference of the merge. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "floor_threads.h"

static double NowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void Fail(const char* what)
{
    perror(what);
    exit(1);
}

static int deleteFolder;
static char (*deleteNames)[64];
static int deleteCount;

static void* DeleteShare(void* arg)
{
    for (int i = (int)(long)arg; i < deleteCount; i += kThreads) {
        char name[64];
        strcpy(name, deleteNames[i]);
        if (unlinkat(deleteFolder, name, 0) != 0)
            Fail(name);
        name[2] = '~';
        if (unlinkat(deleteFolder, name, 0) != 0)
            Fail(name);
    }
    return NULL;
}

int main(int argc, char** argv)
{
    double start = NowMs();
    if (argc != 3) {
        fprintf(stderr, "usage: bench-merge-floor BASEFOLDER NAMESFILE\n");
        return 2;
    }
    int folder = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FILE* list = fopen(argv[2], "r");
    if (folder < 0 || !list)
        Fail(argv[1]);
    char (*names)[64] = malloc(2048 * sizeof *names);
    int count = 0;
    while (count < 2048 && fgets(names[count], 64, list)) {
        names[count][strcspn(names[count], "\r\n")] = 0;
        if (strlen(names[count]) >= 3)
            ++count;
    }
    fclose(list);

    int out = openat(folder, "Furlview.TXT", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0)
        Fail("Furlview.TXT");
    size_t room = 0;
    char* buffer = NULL;
    for (int i = 0; i < count; ++i) {
        char source[64];
        strcpy(source, names[i]);
        if (source[0] == 'E')
            source[2] = '~';
        int fd = openat(folder, source, O_RDONLY | O_CLOEXEC);
        struct stat st;
        if (fd < 0 || fstat(fd, &st) != 0)
            Fail(source);
        if ((size_t)st.st_size > room) {
            room = (size_t)st.st_size;
            buffer = realloc(buffer, room);
        }
        if (read(fd, buffer, (size_t)st.st_size) != st.st_size || close(fd) != 0)
            Fail(source);
        if (write(out, buffer, (size_t)st.st_size) != st.st_size)
            Fail("Furlview.TXT");
    }
    if (close(out) != 0)
        Fail("Furlview.TXT");
    deleteFolder = folder;
    deleteNames = names;
    deleteCount = count;
    RunThreads(DeleteShare);
    printf("%.3f %d\n", NowMs() - start, count);
    return 0;
}
