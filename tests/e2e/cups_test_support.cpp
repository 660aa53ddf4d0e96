/*
 * Lets the end-to-end tests look at a CUPS scheduler from outside the program: its queues, its
 * jobs and the files its printers received. Environment variables give the spool folder, the queue
 * names and the control helper, and SchedulerMissing tells whether the tests can run at all. A
 * test notes LastJobId and the number of ReceivedFiles before it prints, then passes them to
 * WaitForJobsAfter or JobsTakenBack. These read the jobs anew through AllJobs, which opens its own
 * connection on each call.
 */
#include "e2e/cups_test_support.hpp"

#include "platform/cups/printers.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <thread>

namespace fv::e2e {

namespace fs = std::filesystem;

namespace {
// An unset variable reads as empty, since a std::string may not be made from a null pointer.
std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

// One list, built at the first call and shared by all callers until the program ends.
PrinterList& SchedulerPrinters()
{
    static CupsPrinterList printers;
    return printers;
}

// Returns the reason why the tests cannot run, or nothing if they can. The failed start is asked
// about first so that it gets its own message.
std::optional<std::string> SchedulerMissing()
{
    if (Env("FV_TEST_CUPS_UNAVAILABLE") == "1")
        return "no private print scheduler could be started (see scripts/test-cups' message)";
    if (Env("CUPS_SERVER").empty() || Env("FV_TEST_SPOOL_DIR").empty())
        return "not run through scripts/test-cups: no private print scheduler";
    return std::nullopt;
}

std::string DefaultQueue()
{
    return Env("FV_TEST_DEFAULT_QUEUE");
}

// The first queue in the list that is not the default one, or "" if there is none.
std::string OtherQueue()
{
    std::istringstream names(Env("FV_TEST_QUEUES"));
    std::string name;
    while (names >> name)
        if (name != DefaultQueue())
            return name;
    return "";
}

std::vector<std::string> ReceivedFiles(const std::string& queue)
{
    std::vector<std::pair<int, std::string>> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(Env("FV_TEST_SPOOL_DIR")) / queue, ec)) {
        const std::string name = entry.path().filename().string();
        // "job-" and ".bin" take 8 characters, so a longer name has something between them.
        if (name.rfind("job-", 0) == 0 && name.size() > 8 && name.ends_with(".bin"))
            found.emplace_back(std::atoi(name.c_str() + 4), entry.path().string());
    }
    // Sorted by the number after "job-", so that job 10 comes after job 9 and not before it as
    // text would.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found)
        paths.push_back(f.second);
    return paths;
}

std::vector<Job> AllJobs()
{
    std::vector<Job> jobs;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                10000, nullptr);
    // No connection gives an empty list, which looks the same as a scheduler without jobs.
    if (!http)
        return jobs;
    cups_job_t* list = nullptr;
    int count = cupsGetJobs2(http, &list, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        jobs.push_back({list[i].id, list[i].dest ? list[i].dest : "", list[i].title ? list[i].title : "",
                        list[i].state});
    cupsFreeJobs(count, list);
    httpClose(http);
    // LastJobId relies on this order: the last job has the highest number.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return jobs;
}

std::map<std::string, std::string> JobAttributes(int id)
{
    std::map<std::string, std::string> attributes;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                10000, nullptr);
    if (!http)
        return attributes;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                 ("ipp://localhost/jobs/" + std::to_string(id)).c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    // cupsDoRequest frees the request itself, so only the response is deleted below.
    ipp_t* response = cupsDoRequest(http, request, "/");
    for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr; a; a = ippNextAttribute(response)) {
        // Attributes without a name only separate groups; those outside the job group describe the
        // answer, not the job.
        if (!ippGetName(a) || ippGetGroupTag(a) != IPP_TAG_JOB)
            continue;
        char value[1024];
        ippAttributeString(a, value, sizeof value);
        attributes[ippGetName(a)] = value;
    }
    ippDelete(response);
    httpClose(http);
    return attributes;
}

// Without jobs this is 0, and as job numbers start at 1, WaitForJobsAfter(0) then takes in every
// job.
int LastJobId()
{
    auto jobs = AllJobs();
    return jobs.empty() ? 0 : jobs.back().id;
}

// Asks every 50 ms until there is a newer job and all newer ones have ended. When the time is up
// it returns the jobs as they stand, so the caller has to check their states.
std::vector<Job> WaitForJobsAfter(int afterId, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<Job> newer;
    for (;;) {
        newer.clear();
        bool allDone = true;
        for (const Job& j : AllJobs()) {
            if (j.id <= afterId)
                continue;
            newer.push_back(j);
            // The states from cancelled upwards (cancelled, aborted, completed) are final; the
            // lower ones can still change.
            if (j.state < IPP_JSTATE_CANCELED)
                allDone = false;
        }
        if ((allDone && !newer.empty()) || std::chrono::steady_clock::now() > deadline)
            return newer;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

::testing::AssertionResult JobsTakenBack(int afterId, const std::string& queue, std::size_t filesBefore,
                                         std::size_t jobs)
{
    // Waits only if a newer job exists; otherwise the wait would last to its limit for nothing. A
    // jobs value of npos accepts any number of them.
    const std::vector<Job> begun = LastJobId() > afterId ? WaitForJobsAfter(afterId) : std::vector<Job>{};
    if (jobs != std::string::npos && begun.size() != jobs)
        return ::testing::AssertionFailure() << begun.size() << " jobs begun, not " << jobs;
    for (const Job& job : begun)
        if (job.state != IPP_JSTATE_CANCELED)
            return ::testing::AssertionFailure() << "job " << job.id << " was not cancelled (state " << job.state << ")";
    if (const std::size_t received = ReceivedFiles(queue).size(); received != filesBefore)
        return ::testing::AssertionFailure() << "the printer received " << received - filesBefore << " files";
    return ::testing::AssertionSuccess();
}

// The count includes the descriptor that the iterator itself holds open, so compare two calls
// rather than use one number alone.
int OpenDescriptorCount()
{
    int n = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator("/proc/self/fd", ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        ++n;
    return n;
}

bool RunClient(const std::string& commandLine)
{
    return std::system((commandLine + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns what the helper printed, without the line ends at its end. An empty text is a success;
// nothing means no helper, a failed start or a non-zero exit. The command is not quoted, so it can
// carry several words.
std::optional<std::string> SchedulerControl(const std::string& command)
{
    const std::string helper = Env("FV_TEST_CUPS_CONTROL");
    if (helper.empty())
        return std::nullopt;
    FILE* out = popen(("'" + helper + "' " + command + " 2>/dev/null").c_str(), "r");
    if (!out)
        return std::nullopt;
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out))
        text += buffer;
    if (pclose(out) != 0)
        return std::nullopt;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

bool HandedOverCell(const std::string& cell)
{
    if (cell == "-OK-" || cell == "waiting" || cell == "printing" || cell == "printed")
        return true;
    // "12/91": the sheets printed of the job's.
    const std::size_t slash = cell.find('/');
    const auto digits = [](std::string_view part) {
        return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // For "12/91" both "12" and "91" must be digits. "12/" fails on its empty part, and "1/2/3"
    // fails because the rest, "2/3", holds another slash.
    return slash != std::string::npos && digits(std::string_view(cell).substr(0, slash)) &&
           digits(std::string_view(cell).substr(slash + 1));
}

}  // namespace fv::e2e
