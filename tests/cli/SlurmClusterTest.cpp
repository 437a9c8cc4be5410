// SPDX-License-Identifier: MIT
// vantrel-dcp farm slurm on a real one-node Slurm cluster that the test starts in a temporary
// directory (munged, slurmctld and slurmd, without systemd) and stops at the end. Skips, saying
// why, when Slurm or munge is not installed or the cluster does not come up in time.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"
#include "cli/FarmTestSupport.h"

extern char** environ;

namespace vantrel::hosting::cli::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::HasSubstr;

constexpr auto kClusterStartLimit = 30s;
constexpr auto kJobLimit = 300s;

std::string Find(const std::string& program) {
    for (const char* folder : {"/usr/sbin", "/usr/bin", "/sbin", "/bin", "/usr/local/sbin", "/usr/local/bin"}) {
        const fs::path path = fs::path(folder) / program;
        if (access(path.c_str(), X_OK) == 0) {
            return path.string();
        }
    }
    return {};
}

int FreePort() {
    const int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(socketFd);
    return port;
}

// A daemon in the foreground, its output in a log file; stopped with TERM, then KILL, when it goes.
class Daemon {
public:
    Daemon(const std::vector<std::string>& arguments, const fs::path& log) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Daemon() {
        if (!Alive()) {
            return;
        }
        kill(_pid, SIGTERM);
        for (int i = 0; i < 50 && Alive(); ++i) {
            std::this_thread::sleep_for(100ms);
        }
        if (Alive()) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    bool Alive() {
        if (_pid < 0) {
            return false;
        }
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return false;
        }
        return true;
    }

private:
    pid_t _pid = -1;
};

// The cluster: munged, slurmctld and slurmd over a generated configuration in a short temporary
// directory (Unix socket paths are limited to about 108 characters).
class OneNodeCluster {
public:
    /// Empty when the cluster is up; otherwise why it is not.
    std::string Start() {
        for (const char* program :
             {"munged", "slurmctld", "slurmd", "sbatch", "squeue", "scontrol", "scancel", "sinfo"}) {
            if (Find(program).empty()) {
                return std::string(program) + " is not installed (scripts/setup installs slurm-wlm and munge)";
            }
        }
        char pattern[] = "/tmp/vslurm-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            return "cannot make a temporary directory";
        }
        _directory = pattern;
        fs::permissions(_directory, fs::perms(0755));  // munged refuses a socket folder others cannot enter
        fs::create_directories(_directory / "spool" / "d");
        fs::create_directories(_directory / "spool" / "ctld");
        const fs::path key = _directory / "munge.key";
        {
            std::ofstream out(key, std::ios::binary);
            std::random_device random;
            for (int i = 0; i < 1024; ++i) {
                out.put(static_cast<char>(random()));
            }
        }
        fs::permissions(key, fs::perms(0600));
        const fs::path socket = _directory / "munge.sock";
        _munged = std::make_unique<Daemon>(
            std::vector<std::string>{Find("munged"), "-F", "--socket=" + socket.string(), "--key-file=" + key.string(),
                                     "--pid-file=" + (_directory / "munged.pid").string(),
                                     "--seed-file=" + (_directory / "munged.seed").string(),
                                     "--log-file=" + (_directory / "munged.log").string()},
            _directory / "munged.out");

        char host[256] = {};
        gethostname(host, sizeof host - 1);
        std::string name(host);
        name = name.substr(0, name.find('.'));
        const fs::path conf = _directory / "slurm.conf";
        {
            std::ofstream out(conf);
            const fs::path d = _directory;
            out << "ClusterName=vantreltest\n"
                << "SlurmctldHost=" << name << "(127.0.0.1)\n"
                << "SlurmctldPort=" << FreePort() << "\nSlurmdPort=" << FreePort() << "\n"
                << "SlurmUser=root\nSlurmdUser=root\n"
                << "AuthType=auth/munge\nAuthInfo=socket=" << socket.string() << "\n"
                << "CredType=cred/munge\n"
                << "ProctrackType=proctrack/linuxproc\nTaskPlugin=task/none\n"
                << "SelectType=select/cons_tres\nSelectTypeParameters=CR_Core\n"
                << "MailProg=/bin/true\nReturnToService=2\n"
                << "AccountingStorageType=accounting_storage/none\nJobCompType=jobcomp/none\n"
                << "JobAcctGatherType=jobacct_gather/none\n"
                << "StateSaveLocation=" << (d / "spool" / "ctld").string() << "\n"
                << "SlurmdSpoolDir=" << (d / "spool" / "d").string() << "\n"
                << "SlurmctldPidFile=" << (d / "slurmctld.pid").string() << "\n"
                << "SlurmdPidFile=" << (d / "slurmd.pid").string() << "\n"
                << "SlurmctldLogFile=" << (d / "slurmctld.log").string() << "\n"
                << "SlurmdLogFile=" << (d / "slurmd.log").string() << "\n"
                << "NodeName=" << name << " NodeAddr=127.0.0.1 CPUs=" << std::thread::hardware_concurrency()
                << " RealMemory=1000 State=UNKNOWN\n"
                << "PartitionName=test Nodes=" << name << " Default=YES MaxTime=INFINITE State=UP\n";
        }
        _conf = conf.string();
        setenv("SLURM_CONF", _conf.c_str(), 1);
        _slurmctld = std::make_unique<Daemon>(std::vector<std::string>{Find("slurmctld"), "-D", "-f", _conf},
                                              _directory / "slurmctld.out");
        _slurmd = std::make_unique<Daemon>(std::vector<std::string>{Find("slurmd"), "-D", "-f", _conf},
                                           _directory / "slurmd.out");
        const auto limit = std::chrono::steady_clock::now() + kClusterStartLimit;
        while (std::chrono::steady_clock::now() < limit) {
            if (!_munged->Alive() || !_slurmctld->Alive() || !_slurmd->Alive()) {
                return std::string("a daemon of the cluster stopped: ") + (!_munged->Alive() ? "munged" : "") +
                       (!_slurmctld->Alive() ? " slurmctld" : "") + (!_slurmd->Alive() ? " slurmd" : "") +
                       " (logs in " + _directory.string() + ", removed)";
            }
            const ProcessResult state = RunProgram({"sinfo", "-h", "-o", "%T"});
            if (state.status == 0 && state.out.find("idle") != std::string::npos) {
                return {};
            }
            std::this_thread::sleep_for(200ms);
        }
        return "the one-node cluster did not come up within " + std::to_string(kClusterStartLimit.count()) + " s";
    }

    ~OneNodeCluster() {
        _slurmd.reset();
        _slurmctld.reset();
        _munged.reset();
        unsetenv("SLURM_CONF");
        if (!_directory.empty()) {
            std::error_code error;
            fs::remove_all(_directory, error);
        }
    }

private:
    fs::path _directory;
    std::string _conf;
    std::unique_ptr<Daemon> _munged;
    std::unique_ptr<Daemon> _slurmctld;
    std::unique_ptr<Daemon> _slurmd;
};

// One scontrol field of a job ("JobState", "Reason"); empty when the job is unknown.
std::string JobField(const std::string& job, const std::string& field) {
    const ProcessResult shown = RunProgram({"scontrol", "-o", "show", "job", job});
    const std::regex pattern("(^| )" + field + "=([^ \n]*)");
    std::smatch match;
    return std::regex_search(shown.out, match, pattern) ? match[2].str() : std::string();
}

// Waits until no job of `jobs` ("A,B") is in the queue; false when the limit passed.
bool WaitForQueueToEmpty(const std::string& jobs) {
    const auto limit = std::chrono::steady_clock::now() + kJobLimit;
    while (std::chrono::steady_clock::now() < limit) {
        const ProcessResult queue = RunProgram({"squeue", "-h", "-j", jobs, "-o", "%i %T"});
        if (queue.status == 0 && queue.out.empty()) {
            return true;
        }
        std::this_thread::sleep_for(300ms);
    }
    return false;
}

struct Submission {
    std::string partsJob;
    std::string mergeJob;
};

Submission Submit(const fs::path& clip, const fs::path& output, std::string& printed) {
    const ProcessResult farm =
        RunCli({"farm", "slurm", clip.string(), "-o", output.string(), "--parts", "4", "-c", "scope"});
    printed = farm.out + farm.err;
    std::smatch match;
    static const std::regex ids("as job array ([0-9]+), and the merge as job ([0-9]+)");
    if (farm.status != 0 || !std::regex_search(farm.out, match, ids)) {
        return {};
    }
    return {match[1].str(), match[2].str()};
}

class SlurmClusterTest : public testing::Test {
protected:
    void SetUp() override {
        _files = std::make_unique<TempDirectory>();
        if (const std::string reason = _cluster.Start(); !reason.empty()) {
            GTEST_SKIP() << "no Slurm cluster: " << reason;
        }
        MakeFarmClip(*_files / "clip.mov", 10);
    }

    // A single export of the same range, to compare the farm's package with.
    void ExpectSameEssenceAsSingleExport(const fs::path& package) {
        const ProcessResult single =
            RunCli({"export", (*_files / "clip.mov").string(), "-o", (*_files / "single").string(), "-c", "scope"});
        ASSERT_EQ(single.status, 0) << single.err;
        for (const char* suffix : {"_video.mxf", "_audio.mxf"}) {
            const fs::path merged = OnlyFile(package, suffix);
            ASSERT_FALSE(merged.empty()) << "no merged " << suffix << " in " << package;
            const std::vector<std::string> frames = EssenceDigests(merged);
            EXPECT_EQ(frames.size(), 240u) << suffix;
            EXPECT_EQ(frames, EssenceDigests(OnlyFile(*_files / "single", suffix))) << suffix;
        }
        const ProcessResult verify = RunCli({"verify", package.string()});
        EXPECT_EQ(verify.status, 0) << verify.out;
        ExpectSharedCheckerPasses(package);
    }

    std::unique_ptr<TempDirectory> _files;  // made before the cluster, removed after it stopped
    OneNodeCluster _cluster;
};

TEST_F(SlurmClusterTest, FourPartFarmExportMergesToTheSingleExport) {
    const fs::path output = *_files / "Farm Film";
    std::string printed;
    const Submission jobs = Submit(*_files / "clip.mov", output, printed);
    ASSERT_FALSE(jobs.partsJob.empty()) << printed;
    EXPECT_THAT(printed, HasSubstr("squeue -j " + jobs.partsJob + "," + jobs.mergeJob));
    ASSERT_TRUE(WaitForQueueToEmpty(jobs.partsJob + "," + jobs.mergeJob))
        << "the jobs did not finish within " << kJobLimit.count() << " s";
    EXPECT_EQ(JobField(jobs.mergeJob, "JobState"), "COMPLETED") << ReadText(output / "logs" / "merge.log");
    ASSERT_TRUE(fs::exists(output / "ASSETMAP")) << ReadText(output / "logs" / "merge.log");
    EXPECT_TRUE(FilesLike(output, "part-", "").empty());
    ExpectSameEssenceAsSingleExport(output);
}

TEST_F(SlurmClusterTest, AKilledPartLeavesTheMergeUnrunAndIsSubmittedAlone) {
    const fs::path output = *_files / "farm";
    std::string printed;
    const Submission first = Submit(*_files / "clip.mov", output, printed);
    ASSERT_FALSE(first.partsJob.empty()) << printed;

    // Kill part 2's process while it runs.
    const std::string task = first.partsJob + "_2";
    const auto limit = std::chrono::steady_clock::now() + kJobLimit;
    while (JobField(task, "JobState") != "RUNNING" && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_EQ(RunProgram({"scancel", "--signal=KILL", "--full", task}).status, 0);

    // The other parts finish; the merge stays pending for ever, and is cancelled.
    std::string reason;
    while (std::chrono::steady_clock::now() < limit) {
        reason = JobField(first.mergeJob, "Reason");
        const ProcessResult parts = RunProgram({"squeue", "-h", "-j", first.partsJob});
        if (parts.out.empty() && reason == "DependencyNeverSatisfied") {
            break;
        }
        std::this_thread::sleep_for(300ms);
    }
    EXPECT_NE(JobField(task, "JobState"), "COMPLETED");
    EXPECT_EQ(JobField(first.mergeJob, "JobState"), "PENDING");
    EXPECT_EQ(reason, "DependencyNeverSatisfied");
    RunProgram({"scancel", first.mergeJob});
    EXPECT_FALSE(fs::exists(output / "ASSETMAP"));

    // Submitted again, only part 2 runs, and the merge completes.
    const Submission second = Submit(*_files / "clip.mov", output, printed);
    ASSERT_FALSE(second.partsJob.empty()) << printed;
    EXPECT_THAT(printed, HasSubstr("Submitted 1 of 4 parts (2)"));
    EXPECT_THAT(ReadText(output / "farm-parts.sh"), HasSubstr("#SBATCH --array=2\n"));
    ASSERT_TRUE(WaitForQueueToEmpty(second.partsJob + "," + second.mergeJob));
    EXPECT_EQ(JobField(second.mergeJob, "JobState"), "COMPLETED") << ReadText(output / "logs" / "merge.log");
    ASSERT_TRUE(fs::exists(output / "ASSETMAP")) << ReadText(output / "logs" / "merge.log");
    const ProcessResult verify = RunCli({"verify", output.string()});
    EXPECT_EQ(verify.status, 0) << verify.out;
}

TEST_F(SlurmClusterTest, ARequeuedPartResumesByItselfAndTheMergeCompletes) {
    const fs::path output = *_files / "requeued";
    std::string printed;
    const Submission jobs = Submit(*_files / "clip.mov", output, printed);
    ASSERT_FALSE(jobs.partsJob.empty()) << printed;

    // Part 1 is requeued (as a preempted task is) once frames of it are on the disk.
    const std::string task = jobs.partsJob + "_1";
    const fs::path part = output / "part-1-of-4";
    const auto limit = std::chrono::steady_clock::now() + kJobLimit;
    const auto framesWritten = [&part] {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(part, error)) {
            if (entry.path().string().ends_with("_video.mxf") && entry.file_size(error) > 2 * 16384) {
                return true;
            }
        }
        return false;
    };
    while (!framesWritten() && JobField(task, "JobState") != "COMPLETED" && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(20ms);
    }
    const ProcessResult requeued = RunProgram({"scontrol", "requeue", task});
    ASSERT_EQ(requeued.status, 0) << requeued.out << requeued.err;
    // Slurm holds a requeued job back for a couple of minutes; the test lets it start at once.
    while (JobField(task, "JobState") != "PENDING" && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(50ms);
    }
    RunProgram({"scontrol", "update", "JobId=" + task, "StartTime=now"});

    ASSERT_TRUE(WaitForQueueToEmpty(jobs.partsJob + "," + jobs.mergeJob))
        << "the jobs did not finish within " << kJobLimit.count() << " s";
    EXPECT_EQ(JobField(jobs.mergeJob, "JobState"), "COMPLETED") << ReadText(output / "logs" / "merge.log");
    EXPECT_GE(std::stoi("0" + JobField(task, "Restarts")), 1) << "the task ran again";
    const std::string log = ReadText(output / "logs" / "part-1-of-4.log");
    EXPECT_THAT(log, HasSubstr("Resuming the interrupted export in " + part.string())) << log;
    EXPECT_THAT(log, HasSubstr("frames kept from the interrupted export")) << log;
    ASSERT_TRUE(fs::exists(output / "ASSETMAP")) << ReadText(output / "logs" / "merge.log");
    ExpectSameEssenceAsSingleExport(output);
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
