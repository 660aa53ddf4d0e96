/* bench-split-floor BASEFOLDER FILESFOLDER NAMESFILE
 *
 * The least a program can do to make the report files of a split: the very
 * files the program's split made (for every report named in NAMESFILE, one
 * name a line, its file and its twin, the name with "~" as its third
 * character, copied beforehand into FILESFOLDER) read and written into
 * BASEFOLDER with one openat, one write and one close each, by as many
 * threads as the program's split makes files with (its walk and three
 * helpers). Prints the milliseconds this took (from the start of main, so
 * the process's own start is not counted) and the number of reports. The
 * reference of the split: the same bytes in the same files, nothing else
 * done.
 *
 * bench-split-floor --limits FOLDER
 *
 * The machine's own limits in FOLDER, beside the floors: the page cache's
 * write bandwidth (256 MB written into one file in writes of 1 MB, then
 * closed), "write-mb-s N", and the rate at which files are made (16000 empty
 * files made and closed by four threads), "creates-per-s N". What it makes
 * is deleted again. */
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

static int fromFolder, toFolder;
static char (*names)[64];
static int count;

/* Copies one file of FILESFOLDER into BASEFOLDER, read whole first. */
static void CopyOne(const char* name, char** buffer, size_t* room)
{
    int in = openat(fromFolder, name, O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (in < 0 || fstat(in, &st) != 0)
        Fail(name);
    size_t n = (size_t)st.st_size;
    if (n > *room) {
        *room = n;
        *buffer = realloc(*buffer, n);
    }
    if (read(in, *buffer, n) != (ssize_t)n || close(in) != 0)
        Fail(name);
    int out = openat(toFolder, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0 || write(out, *buffer, n) != (ssize_t)n || close(out) != 0)
        Fail(name);
}

static void* CopyShare(void* arg)
{
    char* buffer = NULL;
    size_t room = 0;
    for (int i = (int)(long)arg; i < count; i += kThreads) {
        char name[64];
        strcpy(name, names[i]);
        CopyOne(name, &buffer, &room);
        name[2] = '~';
        CopyOne(name, &buffer, &room);
    }
    free(buffer);
    return NULL;
}

#define kCreates 16000

static void* CreateShare(void* arg)
{
    for (int i = (int)(long)arg; i < kCreates; i += kThreads) {
        char name[32];
        snprintf(name, sizeof name, "create-%d", i);
        int fd = openat(toFolder, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || close(fd) != 0)
            Fail(name);
    }
    return NULL;
}

static int Limits(const char* folder)
{
    toFolder = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (toFolder < 0)
        Fail(folder);
    const size_t block = 1 << 20, blocks = 256;
    char* bytes = malloc(block);
    memset(bytes, 'x', block);
    double start = NowMs();
    int fd = openat(toFolder, "bandwidth", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        Fail("bandwidth");
    for (size_t i = 0; i < blocks; ++i)
        if (write(fd, bytes, block) != (ssize_t)block)
            Fail("bandwidth");
    if (close(fd) != 0)
        Fail("bandwidth");
    double writeMs = NowMs() - start;
    unlinkat(toFolder, "bandwidth", 0);
    free(bytes);

    start = NowMs();
    RunThreads(CreateShare);
    double createMs = NowMs() - start;
    for (int i = 0; i < kCreates; ++i) {
        char name[32];
        snprintf(name, sizeof name, "create-%d", i);
        unlinkat(toFolder, name, 0);
    }
    printf("write-mb-s %.0f\n", blocks / (writeMs / 1e3));
    printf("creates-per-s %.0f\n", kCreates / (createMs / 1e3));
    return 0;
}

int main(int argc, char** argv)
{
    double start = NowMs();
    if (argc == 3 && strcmp(argv[1], "--limits") == 0)
        return Limits(argv[2]);
    if (argc != 4) {
        fprintf(stderr, "usage: bench-split-floor BASEFOLDER FILESFOLDER NAMESFILE | --limits FOLDER\n");
        return 2;
    }
    toFolder = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fromFolder = open(argv[2], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    FILE* list = fopen(argv[3], "r");
    if (toFolder < 0 || fromFolder < 0 || !list)
        Fail(argv[1]);
    names = malloc(2048 * sizeof *names);
    while (count < 2048 && fgets(names[count], 64, list)) {
        names[count][strcspn(names[count], "\r\n")] = 0;
        if (strlen(names[count]) >= 3)
            ++count;
    }
    fclose(list);
    RunThreads(CopyShare);
    printf("%.3f %d\n", NowMs() - start, count);
    return 0;
}
