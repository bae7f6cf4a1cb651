"""setup.py: the wheel of lexfind for one platform. packaging/python/build.sh stages the package
folder (packaging/python/lexfind/ with the one lexfind_api library beside its modules, and
_version.py), this file, README.md (the long description) and the zip's LICENSE (it goes into the
wheel's .dist-info), and runs

    LEXFIND_VERSION=<version> LEXFIND_WHEEL_ABI=none|abi3 python3 setup.py bdist_wheel \
        --plat-name <platform tag>

The package's Python reaches the library through ctypes, so a wheel of it alone serves every
Python 3 of its platform: its tag is py3-none-<platform> (LEXFIND_WHEEL_ABI=none). With the
compiled module lexfind/_speedups.abi3.so staged beside it (LEXFIND_WHEEL_ABI=abi3), built for the
stable ABI of CPython 3.10 (Py_LIMITED_API 0x030A0000), the wheel serves CPython 3.10 and later:
cp310-abi3-<platform>."""
import os

from setuptools import Distribution, setup
from wheel.bdist_wheel import bdist_wheel


class WithLibrary(Distribution):
    def has_ext_modules(self):
        return True  # machine code inside: a platform wheel, installed as platlib


class PlatformWheel(bdist_wheel):
    def get_tag(self):
        platform = self.plat_name.replace("-", "_").replace(".", "_")
        if os.environ.get("LEXFIND_WHEEL_ABI", "none") == "abi3":
            return "cp310", "abi3", platform
        return "py3", "none", platform


with open("README.md", encoding="utf-8") as readme:
    long_description = readme.read()

setup(
    name="lexfind",
    version=os.environ["LEXFIND_VERSION"],
    description="Word-pattern queries against a word list (c%t, ca*, *ing, *an*)",
    long_description=long_description,
    long_description_content_type="text/markdown",
    license="MIT",
    license_files=["LICENSE"],
    author="the lexfind authors",
    # Where the project lives: none public yet, so the field stands empty until there is one.
    url="",
    classifiers=[
        "License :: OSI Approved :: MIT License",
        "Programming Language :: Python :: 3",
        "Operating System :: POSIX :: Linux",
        "Operating System :: Microsoft :: Windows",
        "Topic :: Games/Entertainment :: Puzzle Games",
        "Typing :: Typed",
    ],
    packages=["lexfind"],
    package_data={"lexfind": ["liblexfind_api.so", "lexfind_api.dll", "_speedups.abi3.so",
                              "py.typed", "*.pyi"]},
    python_requires=">=3.6",
    distclass=WithLibrary,
    cmdclass={"bdist_wheel": PlatformWheel},
)
